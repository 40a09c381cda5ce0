// The .mbl model files: exact XML lines, escaping, both round trips and damaged files.
#include "statistics/mblearner.h"

#include "datatable/datatable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stores a small learner as XML or binary, loads it into another learner and compares the two, or
// damages the stored bytes first and checks how loading fails. The function here fills the model
// the tests start from, and ExpectSameModel compares two learners field by field. ReadAll and
// WriteAll give access to the raw bytes between storing and loading. Loading returns 0 on success,
// -1 for a file not recognised as a model and -2 for a damaged or missing one, and a refused file
// must leave the learner as it was.
void SmallModel(TMemBasedLearner &l) {
  TDataTable &t = *l.ModelData;
  t.Resize(3, 4);
  for (int r = 1; r <= 4; ++r) {
    t.SetElem(1, r, r * 1.25);
    t.SetElem(2, r, r * r);
    // The classes run 2, 1, 2, 1, so no cell uses ordinal 0. Its identifier must survive the file
    // all the same.
    t.SetElem(3, r, r % 2 + 1);
    t.SetRowName(r, QStringLiteral("obj %1").arg(r));
    t.SetRowAttrib(r, r);
  }
  t.SetColName(1, QStringLiteral("mass"));
  t.SetColName(3, QStringLiteral("kind"));
  t.SetMScaleType(3, stNominal);
  t.SetNominalID(3, 0, QStringLiteral("none"));
  t.SetNominalID(3, 1, QStringLiteral("cat"));
  t.SetNominalID(3, 2, QStringLiteral("dog"));
  // One cell gets a state of its own, so a loader that drops or shifts the states is noticed.
  t.SetCellState(2, 3, 0x41);
  t.SetComment(QStringLiteral("table note"));
  l.SetVarType(1, mblVarIndep);
  l.SetVarType(2, mblVarIndep);
  l.SetVarType(3, mblVarTarget);
}

void ExpectSameModel(TMemBasedLearner &a, TMemBasedLearner &b) {
  EXPECT_EQ(a.Comment(), b.Comment());
  EXPECT_EQ(a.ModelName(), b.ModelName());
  EXPECT_EQ(a.NumNearestNb(), b.NumNearestNb());
  EXPECT_EQ(a.DistMode(), b.DistMode());
  EXPECT_EQ(a.ScalingMode(), b.ScalingMode());
  EXPECT_EQ(a.LocalModel(), b.LocalModel());
  const TDataTable &s = *a.ModelData, &t = *b.ModelData;
  // A failed ASSERT leaves just this helper. That keeps the loops below from indexing a table of
  // another size, while the calling test goes on.
  ASSERT_EQ(s.NrOfColumns(), t.NrOfColumns());
  ASSERT_EQ(s.NrOfRows(), t.NrOfRows());
  for (int c = 1; c <= s.NrOfColumns(); ++c) {
    EXPECT_EQ(s.ColName(c), t.ColName(c));
    EXPECT_EQ(s.ColAttrib(c), t.ColAttrib(c));
    EXPECT_EQ(s.MScaleType(c), t.MScaleType(c));
    // The range goes far beyond the three identifiers that SmallModel sets, so stray ones are
    // found too.
    for (int o = 0; o <= 150; ++o) EXPECT_EQ(s.NominalID(c, o), t.NominalID(c, o));
    for (int r = 1; r <= s.NrOfRows(); ++r) {
      // Exact equality works for the XML form as well, because the values are multiples of 0.25
      // with short exact decimals.
      EXPECT_EQ(s.Elem(c, r), t.Elem(c, r));
      EXPECT_EQ(s.CellState(c, r), t.CellState(c, r));
    }
  }
  for (int r = 1; r <= s.NrOfRows(); ++r) {
    EXPECT_EQ(s.RowName(r), t.RowName(r));
    EXPECT_EQ(s.RowAttrib(r), t.RowAttrib(r));
  }
}

QByteArray ReadAll(const QString &name) {
  QFile f(name);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Opening with WriteOnly truncates the file, so a shortened version leaves no old bytes behind.
// The QFile destructor closes the file, which gets the bytes to disk before the test loads it.
void WriteAll(const QString &name, const QByteArray &bytes) {
  QFile f(name);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

TEST(MBLModelXML, HeadLinesAsDocumented) {
  QTemporaryDir dir;
  TMemBasedLearner l;
  SmallModel(l);
  l.SetComment(QStringLiteral("dummy comment"));
  const QString name = dir.filePath("m.mbl");
  ASSERT_TRUE(l.StoreModelXML(name, QStringLiteral("MBLVarelo")));
  // Splitting at the line feed leaves the carriage return on each piece, so the expected strings
  // check the CR LF endings as well.
  const QList<QByteArray> lines = ReadAll(name).split('\n');
  const char *expected[] = {"<?xml version=\"1.0\"?>\r",
                            "<membasedlearner sig=\"QKTCSuite\" vers=\"1.001\" id=\"MBLVarelo\">\r",
                            "<!-- TMemBasedLearner / Varelo -->\r",
                            "<comment>dummy comment</comment>\r",
                            "<modelname>undefined</modelname>\r",
                            "<numnnb>3</numnnb>\r",
                            "<distmode>euclidean</distmode>\r",
                            "<scaling>unscaled</scaling>\r",
                            "<locmodel>average</locmodel>\r",
                            "<modeldata>\r",
                            "\r"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_TRUE(lines[11].startsWith("<datatable sig=\"QKTCSuite\" vers=\"1.0\" id=\"MBLModel\">"));
  // The final line feed yields an empty last piece, so the closing tag of the file is the second
  // from the end.
  EXPECT_EQ(lines[lines.size() - 3], "</modeldata>\r");
  EXPECT_EQ(lines[lines.size() - 2], "</membasedlearner>\r");
}

TEST(MBLModelXML, RoundTripWithEscapedTexts) {
  QTemporaryDir dir;
  TMemBasedLearner l, back;
  SmallModel(l);
  // Comment, model name and the four options set here all differ from the defaults, so a field
  // that is not stored or not loaded shows up in the comparison.
  l.SetComment(QStringLiteral("a < b & \"c\" > d"));
  l.SetModelName(QStringLiteral("wine <test> café"));
  l.SetDistMode(mblDistManhattan);
  l.SetScalingMode(mblStandardized);
  l.SetLocalModel(mblLMWgtGauss);
  l.SetNumNearestNb(2);
  const QString name = dir.filePath("m.mbl");
  ASSERT_TRUE(l.StoreModelXML(name, QStringLiteral("id & co")));
  const QByteArray bytes = ReadAll(name);
  EXPECT_TRUE(bytes.contains("<comment>a &lt; b &amp; &quot;c&quot; &gt; d</comment>"));
  // The accented letter in the model name is outside ASCII, and the head line now names an
  // encoding. The plain ASCII model above gets a head line without one.
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
  QString id;
  ASSERT_EQ(back.LoadModelXML(name, id), 0);
  EXPECT_EQ(id, "id & co");
  ExpectSameModel(l, back);
}

TEST(MBLModelXML, OptionNamesIgnoreCaseAndBadFilesChangeNothing) {
  QTemporaryDir dir;
  TMemBasedLearner l;
  SmallModel(l);
  const QString name = dir.filePath("m.mbl");
  ASSERT_TRUE(l.StoreModelXML(name, QString()));
  QByteArray bytes = ReadAll(name);
  bytes.replace("<distmode>euclidean</distmode>", "<distmode>MANHATTAN</distmode>");
  bytes.replace("<locmodel>average</locmodel>", "<locmodel>no such model</locmodel>");
  WriteAll(name, bytes);
  TMemBasedLearner back;
  // Majority is set beforehand because it is neither the default nor what the file held
  // originally. Finding it after loading proves that the unknown name left the setting alone
  // instead of resetting it.
  back.SetLocalModel(mblLMMajority);
  QString id;
  ASSERT_EQ(back.LoadModelXML(name, id), 0);
  EXPECT_EQ(back.DistMode(), mblDistManhattan);
  EXPECT_EQ(back.LocalModel(), mblLMMajority);  // unknown name: unchanged

  // QByteArray::replace edits bytes in place and returns it. Unlike an unknown option name, a
  // count that is not a number makes the whole file fail.
  WriteAll(name, bytes.replace("<numnnb>3</numnnb>", "<numnnb>three</numnnb>"));
  TMemBasedLearner other;
  EXPECT_EQ(other.LoadModelXML(name, id), -2);
  EXPECT_EQ(other.ModelData->NrOfRows(), 1);
  // This file has a readable comment but no model data. The comment must not reach the learner, so
  // nothing may be applied before the file has proved complete.
  WriteAll(name,
           "<?xml version=\"1.0\"?>\r\n<membasedlearner id=\"x\">\r\n<comment>c</comment>\r\n"
           "</membasedlearner>\r\n");
  EXPECT_EQ(other.LoadModelXML(name, id), -1);
  EXPECT_EQ(other.Comment(), "");
  EXPECT_EQ(other.LoadModelXML(dir.filePath("missing.mbl"), id), -2);
}

TEST(MBLModelBin, RoundTrip) {
  QTemporaryDir dir;
  TMemBasedLearner l, back;
  SmallModel(l);
  l.SetComment(QStringLiteral("binary"));
  l.SetLocalModel(mblLMRegress);
  l.SetDistMode(mblDistMahalanobis);
  const QString name = dir.filePath("m.mbl");
  ASSERT_TRUE(l.StoreModelBin(name, QStringLiteral("B1")));
  // The signature is preceded by its length as four bytes, lowest first: 0x17 is 23, the length of
  // "TMemBasedLearner/Varelo". With CR LF that makes 4 + 23 + 2 = 29 bytes. The size is passed
  // explicitly because the literal contains zero bytes, where a plain C string would end.
  EXPECT_TRUE(ReadAll(name).startsWith(QByteArray("\x17\0\0\0TMemBasedLearner/Varelo\r\n", 29)));
  QString id;
  ASSERT_EQ(back.LoadModelBin(name, id), 0);
  EXPECT_EQ(id, "B1");
  ExpectSameModel(l, back);
}

TEST(MBLModelBin, OldVersionPlacesIdentifiersFromOrdinalOne) {
  QTemporaryDir dir;
  TMemBasedLearner l, back;
  SmallModel(l);
  const QString name = dir.filePath("m.mbl");
  ASSERT_TRUE(l.StoreModelBin(name, QString()));
  QByteArray bytes = ReadAll(name);
  // The two version texts have the same length, so nothing after them in the binary file moves.
  // Under the older version the identifier stored for ordinal 0 is placed at 1, and the one for 1
  // at 2.
  bytes.replace("vers=1.001", "vers=1.000");
  WriteAll(name, bytes);
  QString id;
  ASSERT_EQ(back.LoadModelBin(name, id), 0);
  EXPECT_EQ(back.ModelData->NominalID(3, 1), "none");
  EXPECT_EQ(back.ModelData->NominalID(3, 2), "cat");
}

TEST(MBLModelBin, DamagedFilesAreRefusedAndChangeNothing) {
  QTemporaryDir dir;
  TMemBasedLearner l;
  SmallModel(l);
  const QString name = dir.filePath("m.mbl");
  ASSERT_TRUE(l.StoreModelBin(name, QString()));
  const QByteArray good = ReadAll(name);
  QString id;
  TMemBasedLearner back;
  // The cuts fall inside the signature, at byte 80, in the middle and just before the last byte,
  // so even one missing byte must be noticed. The same learner is used throughout, and its single
  // row shows that no partial table was taken over.
  for (int cut : {10, 80, int(good.size()) / 2, int(good.size()) - 1}) {
    WriteAll(name, good.left(cut));
    EXPECT_EQ(back.LoadModelBin(name, id), -2) << cut;
    EXPECT_EQ(back.ModelData->NrOfRows(), 1) << cut;
  }
  QByteArray huge = good;
  // The comment text has 10 characters and is followed by CR LF, hence 12.
  const int colsAt = good.indexOf("table note") + 12;  // the column count follows the comment
  // These bytes, lowest first, make the column count 2147483647. The loader has to refuse it
  // instead of sizing a table by it.
  huge.replace(colsAt, 4, QByteArray("\xff\xff\xff\x7f", 4));
  WriteAll(name, huge);
  EXPECT_EQ(back.LoadModelBin(name, id), -2);
  QByteArray wrong = good;
  // Bytes 0 to 3 hold the length, so byte 5 is the second letter of the signature. The length
  // stays valid and the text alone is wrong.
  wrong[5] = 'X';
  WriteAll(name, wrong);
  EXPECT_EQ(back.LoadModelBin(name, id), -1);
  EXPECT_EQ(back.LoadModelBin(dir.filePath("missing.mbl"), id), -2);
}

}  // namespace

TEST(MBLModelFiles, FailuresNameTheirPlace) {
  QTemporaryDir dir;
  TMemBasedLearner l, back;
  SmallModel(l);
  const QString name = dir.filePath("m.mbl");
  QString id;
  ASSERT_TRUE(l.StoreModelXML(name, QString()));
  const QByteArray xml = ReadAll(name);
  // Gives the line number, counted from 1, of the first occurrence of the text. It may be applied
  // to the undamaged file because the edits below add or remove no line breaks.
  const auto lineOf = [](const QByteArray &bytes, const char *text) {
    return 1 + int(bytes.left(bytes.indexOf(text)).count('\n'));
  };
  QByteArray bad = xml;
  WriteAll(name, bad.replace("<numnnb>3</numnnb>", "<numnnb>three</numnnb>"));
  EXPECT_EQ(back.LoadModelXML(name, id), TMemBasedLearner::mfDamaged);
  EXPECT_EQ(back.LastReadFailure().Line, lineOf(xml, "<numnnb>"));
  EXPECT_EQ(back.LastReadFailure().Reason, "<numnnb> is \"three\", expected a whole number");
  bad = xml;
  WriteAll(name, bad.replace("<size cols=\"3\"", "<size cols=\"x\""));
  // A damaged size element counts as not being a model, whereas the bad neighbour count above
  // counts as damage.
  EXPECT_EQ(back.LoadModelXML(name, id), TMemBasedLearner::mfNotAModel);
  EXPECT_EQ(back.LastReadFailure().Line, lineOf(xml, "<size"));
  EXPECT_TRUE(back.LastReadFailure().Reason.startsWith("the <size> element is damaged"));

  ASSERT_TRUE(l.StoreModelBin(name, QString()));
  const QByteArray bin = ReadAll(name);
  bad = bin;
  bad[5] = 'X';
  WriteAll(name, bad);
  EXPECT_EQ(back.LoadModelBin(name, id), TMemBasedLearner::mfNotAModel);
  // The offset is that of the signature field as a whole, not of the altered byte 5.
  EXPECT_EQ(back.LastReadFailure().Offset, 0);
  EXPECT_TRUE(back.LastReadFailure().Reason.startsWith("the signature is \"TXemBased"));
  bad = bin;
  const int colsAt = int(bin.indexOf("table note")) + 12;
  bad.replace(colsAt, 4, QByteArray("\xff\xff\xff\x7f", 4));
  WriteAll(name, bad);
  EXPECT_EQ(back.LoadModelBin(name, id), TMemBasedLearner::mfDamaged);
  EXPECT_EQ(back.LastReadFailure().Offset, colsAt);
  // The file now ends after two of the four bytes of the column count. The reported offset is
  // where that field starts, not where the file ends.
  WriteAll(name, bin.left(colsAt + 2));
  EXPECT_EQ(back.LoadModelBin(name, id), TMemBasedLearner::mfDamaged);
  EXPECT_EQ(back.LastReadFailure().Offset, colsAt);
  EXPECT_EQ(back.LastReadFailure().Reason, "the file ends early, or a line lacks its CR LF");
  // Loading the intact file with the same learner shows that a success clears the failure left by
  // the previous attempt.
  WriteAll(name, bin);
  EXPECT_EQ(back.LoadModelBin(name, id), TMemBasedLearner::mfOK);
  EXPECT_FALSE(back.LastReadFailure().IsSet());
}
