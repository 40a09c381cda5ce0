// Tokens of VrloPascal source text, with row and column of each token.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

enum class TPsTok {
  Eof,
  Ident,
  IntLit,
  RealLit,
  StrLit,   // text of quoted and #-coded pieces
  CharLit,  // a literal of exactly one character
  Symbol,   // operators and punctuation in Text
  Keyword,  // reserved words in Upper
  Directive
};

struct TPsToken {
  TPsTok Kind = TPsTok::Eof;
  QString Text;   // as written (identifiers), the decoded text (strings), the symbol
  QString Upper;  // identifiers and keywords in upper case
  int64_t IntValue = 0;
  double RealValue = 0;
  int Row = 1, Col = 1;
};

struct TPsLexError {
  QString Message;
  int Row, Col;
};

// Splits source into tokens; throws TPsLexError on a bad character or an unterminated literal.
std::vector<TPsToken> PsTokenize(const QString &source);

bool PsIsKeyword(const QString &upper);
