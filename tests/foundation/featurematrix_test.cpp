/*
 * Exercises a matrix of text values whose features (first index) each have a kind and a property
 * object, and whose objects are the second index; both count from 1. The tests write through text
 * and typed setters, read back through the matching getters, edit the shape, generate names, and
 * save and load the text format. Writes that clash with a feature's kind raise EQKTDStructError,
 * while many calls with an index outside the matrix are quietly ignored or give an empty value.
 * Load reports its outcome as a number, with the line and reason in LastReadFailure.
 */
#include "foundation/featurematrix.h"

#include "expecttext.h"
#include "foundation/errors.h"
#include "foundation/platformtext.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A matrix named FM1 with one feature of each kind (1 integer, 2 double, 3 string, 4 tri-state,
// 5 undefined) and two objects.
struct FeatureKinds : public testing::Test {
  TFeatureMatrix fm;
  void SetUp() override {
    fm.setObjectName(QStringLiteral("FM1"));
    // The kinds can only be set once the features exist; feature 5 is left as Resize makes it,
    // undefined.
    fm.Resize(5, 2);
    fm.SetFeatType(1, 1, fkInteger);
    fm.SetFeatType(2, 2, fkDouble);
    fm.SetFeatType(3, 3, fkString);
    fm.SetFeatType(4, 4, fkTriState);
  }
};

// The message proper of the EQKTDStructError that f raises, or "" when it raises none.
template <class F>
QString ErrorOf(F f) {
  // Exceptions of unrelated types pass through and fail the test. Since no error gives an empty
  // text, comparing with a message also fails when f raises nothing.
  try {
    f();
  } catch (const EQKTDStructError &e) {
    const QString prefix = QStringLiteral("Component \"FM1\": ");
    EXPECT_TRUE(e.Message().startsWith(prefix)) << e.Message().toStdString();
    return e.Message().mid(prefix.size());
  }
  return QString();
}

// Each call overwrites the same fm.txt, which lives only as long as dir. The QFile closes on
// return, so the content is on disk before Load opens it.
QString WriteFile(QTemporaryDir &dir, const QByteArray &content) {
  const QString name = dir.filePath(QStringLiteral("fm.txt"));
  QFile f(name);
  f.open(QIODevice::WriteOnly);
  f.write(content);
  return name;
}

}  // namespace

TEST_F(FeatureKinds, TextsAreCheckedByKind) {
  fm.SetFeatValStr(2, 1, QStringLiteral("12"));
  EXPECT_TEXT(fm.GetFeatValStr(2, 1), "12");
  // The text is kept as typed, not normalised: it reads back as "1e3" below, though its value is
  // 1000.
  fm.SetFeatValStr(2, 1, QStringLiteral("1e3"));
  EXPECT_DOUBLE_EQ(fm.GetFeatValDouble(2, 1), 1000);
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValStr(2, 1, QStringLiteral("abc")); }),
              "feature value \"abc\" is not a valid floating point number");
  // A refused text leaves the earlier value in place.
  EXPECT_TEXT(fm.GetFeatValStr(2, 1), "1e3");
  // An empty text clears a single numeric value, but Fill refuses it for the same feature.
  fm.SetFeatValStr(2, 1, QString());
  EXPECT_TRUE(fm.GetFeatValStr(2, 1).isEmpty());
  EXPECT_TEXT(ErrorOf([&] { fm.Fill(2, QString()); }),
              "feature value \"\" is not a valid floating point number");
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValStr(1, 1, QStringLiteral("1.5")); }),
              "feature value \"1.5\" is not a valid integer number");
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValStr(4, 1, QStringLiteral("yes")); }),
              "feature value \"yes\" is not a valid tri-state value");
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValStr(5, 1, QStringLiteral("x")); }),
              "feature 5 is undefined");
  fm.SetFeatValStr(3, 2, QStringLiteral("anything"));
  // Feature 9 does not exist: the write is dropped and the read gives an empty text, without an
  // error. The same holds for reading object 3 of 2.
  fm.SetFeatValStr(9, 1, QStringLiteral("ignored"));
  EXPECT_TRUE(fm.GetFeatValStr(9, 1).isEmpty());
  EXPECT_TRUE(fm.FeatVal(3, 3).isEmpty());
}

TEST_F(FeatureKinds, TypedValues) {
  // 5000000000 exceeds the 32-bit maximum of 2147483647: the 64-bit setter stores it, but the int
  // getter throws instead of truncating it.
  fm.SetFeatValint(1, 1, 5000000000);
  EXPECT_TEXT(fm.GetFeatValStr(1, 1), "5000000000");
  EXPECT_THROW(fm.GetFeatValInt(1, 1), EConvertError);
  fm.SetFeatValint(1, 2, -7);
  EXPECT_EQ(fm.FeatValAsInt(1, 2), -7);
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValint(4, 1, 1); }),
              "feature is not of numeric or string type");
  fm.SetFeatValDouble(2, 1, 0.1);
  EXPECT_TEXT(fm.GetFeatValStr(2, 1), "0.1");
  // A string feature also takes typed values and keeps their text form.
  fm.SetFeatValDouble(3, 1, -2.5e-9);
  EXPECT_TEXT(fm.GetFeatValStr(3, 1), "-2.5E-9");
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValDouble(1, 1, 1); }),
              "feature is not a floating point or string type");
  // The check on writing accepts this text, unlike "abc"; the conversion on reading then rejects
  // it as a whole.
  fm.SetFeatValStr(2, 2, QStringLiteral("12abc"));
  EXPECT_THROW(fm.GetFeatValDouble(2, 2), EConvertError);
  EXPECT_TEXT(ErrorOf([&] { fm.GetFeatValDouble(3, 2); }),
              "feature is not a floating point number");
  EXPECT_TEXT(ErrorOf([&] { fm.GetFeatValInt(2, 2); }), "feature is not an integer");

  // Tri-state texts are matched without regard to case, and a value that was never set reads as
  // tsUndefined.
  fm.SetFeatValStr(4, 1, QStringLiteral("TRUE"));
  EXPECT_EQ(fm.GetFeatValTriState(4, 1), tsTrue);
  EXPECT_EQ(fm.GetFeatValTriState(4, 2), tsUndefined);
  fm.SetFeatValStr(3, 1, QStringLiteral("yes"));
  EXPECT_TEXT(ErrorOf([&] { fm.GetFeatValTriState(3, 1); }), "feature is not a tri-state value");
  fm.SetFeatValTriState(3, 1, tsFalse);
  EXPECT_TEXT(fm.GetFeatValStr(3, 1), "false");
  EXPECT_TEXT(ErrorOf([&] { fm.SetFeatValTriState(2, 1, tsTrue); }),
              "feature is not a tri-state or string type");

  fm.SetFeatValStr(3, 1, QStringLiteral("kept"));
  // Making a feature undefined blocks access to its values but does not erase them, so restoring
  // the kind brings "kept" back.
  fm.SetFeatType(3, 3, fkUndefined);
  EXPECT_TEXT(ErrorOf([&] { fm.GetFeatValStr(3, 1); }), "feature 3 is undefined");
  fm.SetFeatType(3, 3, fkString);
  EXPECT_TEXT(fm.GetFeatValStr(3, 1), "kept");
  // Feature 0 and object 3 lie outside the matrix, so the typed getters return 0.
  EXPECT_EQ(fm.GetFeatValInt(0, 1), 0);
  EXPECT_EQ(fm.GetFeatValDouble(1, 3), 0);
}

TEST_F(FeatureKinds, FillsAndDefaults) {
  EXPECT_TRUE(fm.Fill(1, 42));
  EXPECT_TEXT(fm.GetFeatValStr(1, 2), "42");
  EXPECT_TRUE(fm.Fill(2, 2.5));
  EXPECT_TEXT(fm.GetFeatValStr(2, 1), "2.5");
  EXPECT_TRUE(fm.Fill(4, tsTrue));
  EXPECT_TRUE(fm.Fill(3, QStringLiteral("s")));
  // With five features, index 6 is reported by the return value; a kind that does not match the
  // argument raises an error instead.
  EXPECT_FALSE(fm.Fill(6, QStringLiteral("s")));
  EXPECT_TEXT(ErrorOf([&] { fm.Fill(2, int64_t(1)); }), "feature 2 is not an integer number");
  EXPECT_TEXT(ErrorOf([&] { fm.Fill(1, 1.0); }), "feature 1 is not floating point number");
  EXPECT_TEXT(ErrorOf([&] { fm.Fill(3, tsTrue); }), "feature 3 is not a tri-state value");
  // Clearing writes the default of each kind: "0" for numbers, an empty text for strings. Object 2
  // keeps its "s".
  fm.ClearObject(1);
  EXPECT_TEXT(fm.GetFeatValStr(1, 1), "0");
  EXPECT_TEXT(fm.GetFeatValStr(2, 1), "0");
  EXPECT_TRUE(fm.GetFeatValStr(3, 1).isEmpty());
  EXPECT_TEXT(fm.GetFeatValStr(3, 2), "s");
  fm.ClearFeature(3);
  EXPECT_TRUE(fm.GetFeatValStr(3, 2).isEmpty());
  fm.Fill(1, 5);
  fm.ResetToDefault();
  EXPECT_TEXT(fm.GetFeatValStr(1, 2), "0");
  EXPECT_TEXT(fm.GetFeatValStr(4, 2), "");
}

TEST_F(FeatureKinds, ObjectAndFeatureEdits) {
  fm.Fill(3, QStringLiteral("x"));
  fm.SetFeatValStr(3, 2, QStringLiteral("second"));
  // The new object 1 gets default values and the old ones move up, so "second" goes from object 2
  // to 3.
  fm.InsertObject(1);
  EXPECT_EQ(fm.NObjects(), 3);
  EXPECT_TEXT(fm.GetFeatValStr(1, 1), "0");
  EXPECT_TEXT(fm.GetFeatValStr(3, 3), "second");
  fm.RemoveObject(1);
  // The source comes first: object 2 is copied over object 1.
  fm.CopyObject(2, 1);
  EXPECT_TEXT(fm.GetFeatValStr(3, 1), "second");
  // Position 3 is one past the last of two objects and is refused, whereas InsertFeature below
  // accepts one past the end and appends.
  fm.InsertObject(3);
  EXPECT_EQ(fm.NObjects(), 2);

  TFeatMatProps *held = fm.FeatProps(3);
  held->SetFeatName(QStringLiteral("name3"));
  // Properties and values move together: the name and the texts of feature 3 are found at 4
  // afterwards.
  fm.InsertFeature(3);
  EXPECT_EQ(fm.NFeatures(), 6);
  EXPECT_TEXT(fm.GetFeatProps(3)->FeatName(), "undefined");
  EXPECT_EQ(fm.GetFeatProps(3)->FeatKind(), fkUndefined);
  EXPECT_TEXT(fm.GetFeatProps(4)->FeatName(), "name3");
  EXPECT_TEXT(fm.GetFeatValStr(4, 1), "second");
  fm.InsertFeature(fm.NFeatures() + 2);
  EXPECT_EQ(fm.NFeatures(), 6);
  fm.InsertFeature(fm.NFeatures() + 1);
  EXPECT_EQ(fm.NFeatures(), 7);
  EXPECT_TEXT(fm.GetFeatProps(7)->FeatName(), "undefined");
  // Seven features become six, and name3 moves back from 4 to 3.
  fm.RemoveFeature(3);
  EXPECT_TEXT(fm.GetFeatProps(3)->FeatName(), "name3");
  EXPECT_EQ(fm.NFeatures(), 6);
}

TEST_F(FeatureKinds, PropertiesNumbersAndNames) {
  // Bounds of 0 and 0 mean the whole range: the numbers run 10, 15, 20, 25, 30.
  fm.RenumberFeatures(0, 0, 10, 5);
  EXPECT_EQ(fm.GetFeatProps(5)->FeatNum(), 30);
  // Reversed bounds are put in order, so features 2, 3 and 4 get 1, 2 and 3.
  fm.RenumberFeatures(4, 2, 1, 1);
  EXPECT_EQ(fm.GetFeatProps(2)->FeatNum(), 1);
  EXPECT_EQ(fm.GetFeatProps(4)->FeatNum(), 3);
  EXPECT_EQ(fm.FindFeatNum(3), 4);
  EXPECT_EQ(fm.FindFeatNum(99), -1);

  // The arguments after the pattern are first and last feature, start value and step: the values
  // 1, 3, 5 are padded with zeros to three digits.
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("Var<%D-3%>"), 1, 3, 1, 2), 0);
  EXPECT_TEXT(fm.GetFeatProps(1)->FeatName(), "Var001");
  EXPECT_TEXT(fm.GetFeatProps(3)->FeatName(), "Var005");
  // A width without a minus sign keeps only the last digits, so 12345 becomes 2345.
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("A<%D4%>"), 4, 4, 12345, 1), 0);
  EXPECT_TEXT(fm.GetFeatProps(4)->FeatName(), "A2345");
  // In one name: 26 padded with blanks to six places, the feature's index 5, and 26 as three
  // hexadecimal digits, 01A.
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("<%d6%>|<%i%>|<%H3%>"), 5, 5, 26, 1), 0);
  EXPECT_TEXT(fm.GetFeatProps(5)->FeatName(), "    26|5|01A");
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("<%T'y'yyyy%>"), 5, 5, 0, 1), 0);
  EXPECT_TEXT(fm.GetFeatProps(5)->FeatName(), "y" + QString::number(QDate::currentDate().year()));
  // A pattern with an unknown or unbalanced placeholder returns -2 before any name is changed; a
  // feature range outside the matrix returns -1.
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("<%X%>"), 1, 2, 1, 1), -2);
  EXPECT_TEXT(fm.GetFeatProps(1)->FeatName(), "Var001");
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("x%><%D%>"), 1, 1, 1, 1), -2);
  EXPECT_EQ(fm.GenerateFeatNames(QStringLiteral("v"), 0, 6, 1, 1), -1);
  // The search ignores case: feature 2 is called Var003.
  EXPECT_EQ(fm.FindFeatName(QStringLiteral("VAR003")), 2);
  EXPECT_EQ(fm.FindFeatName(QStringLiteral("none")), -1);

  // An index outside the matrix yields an object belonging to no feature, and what is written to
  // it does not show in the next such read.
  TFeatMatProps *outside = fm.GetFeatProps(0);
  outside->SetFeatName(QStringLiteral("scratch"));
  EXPECT_TEXT(fm.GetFeatProps(9)->FeatName(), "undefined");
  // SetFeatProps takes ownership by becoming the parent, so the test must not delete own. The
  // QPointer turns null once the replaced object is destroyed.
  auto *own = new TFeatMatProps;
  own->SetFeatName(QStringLiteral("own"));
  const QPointer<TFeatMatProps> replaced = fm.GetFeatProps(2);
  fm.SetFeatProps(2, own);
  EXPECT_EQ(fm.GetFeatProps(2), own);
  EXPECT_EQ(own->parent(), &fm);
  EXPECT_TRUE(replaced.isNull()) << "the replaced properties are freed";
  // Objects the matrix holds already are refused: one owner each.
  fm.SetFeatProps(3, own);
  fm.SetFeatProps(3, outside);
  EXPECT_NE(fm.GetFeatProps(3), own);
  EXPECT_NE(fm.GetFeatProps(3), outside);
}

// The counters outlive the matrices: a matrix fires OnChange once more when it is destroyed.
TEST(FeatureMatrix, ShapeAndEvents) {
  int changes = 0;
  TFeatureMatrix fm;
  fm.OnChange = [&](QObject *) { ++changes; };
  EXPECT_TRUE(fm.Resize(3, 4));
  // One Resize that changes both counts fires the event twice.
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(fm.Resize(-1, 4));
  fm.SetNFeatures(-2);
  EXPECT_EQ(fm.NFeatures(), 3);
  fm.SetFeatType(0, 0, fkString);
  fm.SetFeatValStr(3, 4, QStringLiteral("corner"));
  fm.SetNObjects(5);
  fm.SetNFeatures(4);
  EXPECT_TEXT(fm.GetFeatValStr(3, 4), "corner");
  // The earlier call with 0 and 0 set only the features present then; a feature added later starts
  // undefined.
  EXPECT_EQ(fm.GetFeatProps(4)->FeatKind(), fkUndefined);
  fm.Clear();
  EXPECT_EQ(fm.NFeatures(), 0);
  EXPECT_EQ(fm.NObjects(), 0);
  // With no features left, the whole range is empty and both calls must cope with that.
  fm.SetFeatType(0, 0, fkString);
  fm.RenumberFeatures(0, 0, 1, 1);
  changes = 0;
  {
    TFeatureMatrix doomed;
    doomed.OnChange = [&](QObject *) { ++changes; };
  }
  EXPECT_EQ(changes, 1);
}

TEST_F(FeatureKinds, SaveAndLoadRoundTrip) {
  fm.GetFeatProps(1)->SetFeatName(QStringLiteral("count"));
  fm.GetFeatProps(1)->SetFeatNum(-4);
  fm.GetFeatProps(2)->SetComment(QStringLiteral("a comment, with blanks"));
  fm.GetFeatProps(3)->SetPresetValues(QStringLiteral("a;b;c"));
  fm.GetFeatProps(3)->SetFeatName(QString());
  fm.GetFeatProps(4)->SetSorted(true);
  fm.SetFeatValStr(1, 2, QStringLiteral("17"));
  fm.SetFeatValStr(3, 1, QStringLiteral("Größe € 5"));
  fm.SetFeatValStr(4, 2, QStringLiteral("false"));
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(fm.SaveToOpenFile(buf));
  EXPECT_TRUE(
      buf.data().startsWith("#featdef 5 1\r\n1 fplFeatNum -4\r\n1 fplFeatName count\r\n"
                            "1 fplFeatKind fkInteger\r\n1 fplComment \r\n"));
  // Only values that were set are written, object by object, in Windows-1252 bytes (0x80 is the
  // euro sign). The literal is split after \xDF because the following e would otherwise be read as
  // another hexadecimal digit.
  EXPECT_TRUE(
      buf.data().endsWith("#featvals 5 2\r\n3 1 Gr\xF6\xDF"
                          "e \x80 5\r\n1 2 17\r\n"
                          "4 2 false\r\n#featend\r\n"));

  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("fm.txt"));
  ASSERT_TRUE(fm.Save(name));
  TFeatureMatrix back;
  back.setObjectName(QStringLiteral("other"));
  ASSERT_EQ(back.Load(name), 0);
  // Loading replaces the content but not the component's own name.
  EXPECT_TEXT(back.objectName(), "other");
  ASSERT_EQ(back.NFeatures(), 5);
  ASSERT_EQ(back.NObjects(), 2);
  for (int f = 1; f <= 5; ++f) {
    const TFeatMatProps &a = *fm.GetFeatProps(f), &b = *back.GetFeatProps(f);
    EXPECT_EQ(b.FeatNum(), a.FeatNum()) << f;
    EXPECT_EQ(b.FeatKind(), a.FeatKind()) << f;
    EXPECT_EQ(b.Comment(), a.Comment()) << f;
    EXPECT_EQ(b.PresetValues(), a.PresetValues()) << f;
    EXPECT_EQ(b.Sorted(), a.Sorted()) << f;
    // The empty name saved for feature 3 comes back as the default "undefined".
    EXPECT_EQ(b.FeatName(), f == 3 ? QStringLiteral("undefined") : a.FeatName()) << f;
  }
  // Reading values of an undefined feature raises an error, so feature 5 becomes a string in both
  // matrices before the comparison.
  fm.SetFeatType(5, 5, fkString);
  back.SetFeatType(5, 5, fkString);
  for (int f = 1; f <= 5; ++f)
    for (int o = 1; o <= 2; ++o) EXPECT_EQ(back.GetFeatValStr(f, o), fm.GetFeatValStr(f, o));
}

TEST(FeatureMatrix, LoadResults) {
  QTemporaryDir dir;
  TFeatureMatrix fm;
  fm.Resize(2, 2);
  EXPECT_EQ(fm.Load(dir.filePath(QStringLiteral("missing.txt"))), -1);
  // A missing file leaves the matrix as it was, while a file without any known block empties it,
  // as the next load shows.
  EXPECT_EQ(fm.NFeatures(), 2);
  EXPECT_EQ(fm.Load(WriteFile(dir, "no blocks\r\nhere\r\n")), -2);
  EXPECT_EQ(fm.NFeatures(), 0);

  // features and objects are the sizes after Load, also after a failure: BadIndex keeps the one
  // feature it had already declared.
  struct TCase {
    const char *name;
    QByteArray content;
    int result, features, objects;
  };
  for (const TCase &c :
       {TCase{"OtherFormatIsSkipped",
              "#featdef 1 2\n1 fplFeatName x\n1 fplFeatKind fkString\n#featvals 1 1\n1 1 v\n", 0, 1,
              1},
        TCase{"BadIndex",
              "#featdef 1 1\n1 fplFeatNum 0\nx fplFeatName y\n1 fplFeatKind fkString\n"
              "1 fplComment c\n1 fplPresets p\n1 fplSorted FALSE\n",
              -3, 1, 0},
        TCase{"EarlyEnd",
              "#featdef 1 1\n1 fplFeatNum 0\n1 fplFeatName y\n1 fplFeatKind fkString\n"
              "1 fplComment c\n1 fplPresets p\n",
              -3, 1, 0},
        TCase{"CountBeyondTheFile", "#featdef 1000 1\n1 fplFeatNum 0\n", -3, 0, 0},
        TCase{"BadCounts", "#featvals 2 x\n", -3, 0, 0},
        TCase{"HugeCounts", "#featvals 100000 100000\n", -3, 0, 0},
        TCase{"ValuesWithoutDefinitions", "#featvals 2 1\n2 1 b\n9 9 ignored\n\n5 5 after\n", 0, 2,
              1},
        TCase{"UnknownKind",
              "#featdef 1 1\n1 fplFeatKind fkColour\n1 fplComment a\n1 fplComment b\n"
              "1 fplComment c\n1 fplComment d\n1 fplGUIElem 5\n",
              0, 1, 0}}) {
    // The same matrix serves all cases, so each load must also replace what the previous one left.
    EXPECT_EQ(fm.Load(WriteFile(dir, c.content)), c.result) << c.name;
    EXPECT_EQ(fm.NFeatures(), c.features) << c.name;
    EXPECT_EQ(fm.NObjects(), c.objects) << c.name;
  }
  // Still the matrix of the last case: the unknown fkColour loads without an error as fkUndefined.
  EXPECT_EQ(fm.GetFeatProps(1)->FeatKind(), fkUndefined);
}

TEST(FeatureMatrix, AssignCopiesPropertiesValuesAndHandler) {
  int changes = 0;
  TFeatureMatrix a, b;
  a.OnChange = [&](QObject *) { ++changes; };
  a.Resize(2, 3);
  a.SetFeatType(2, 2, fkString);
  a.GetFeatProps(2)->SetFeatName(QStringLiteral("two"));
  a.SetFeatValStr(2, 3, QStringLiteral("v"));
  changes = 0;
  a.AssignTo(&b);
  EXPECT_EQ(b.NObjects(), 3);
  EXPECT_TEXT(b.GetFeatProps(2)->FeatName(), "two");
  EXPECT_NE(b.GetFeatProps(2), a.GetFeatProps(2));
  EXPECT_TEXT(b.GetFeatValStr(2, 3), "v");
  // The handler was copied too, so b counts into the same variable. A total of 1 also shows that
  // AssignTo itself did not reach it.
  b.Changed();
  EXPECT_EQ(changes, 1);
  QBuffer other;
  EXPECT_THROW(b.Assign(&other), std::invalid_argument);
  TFeatMatProps p;
  EXPECT_THROW(p.Assign(&other), std::invalid_argument);
  EXPECT_EQ(FeatKindNames[fkTriState], QStringLiteral("tristate"));
}

TEST(FeatureMatrix, LoadFailuresNameTheLine) {
  QTemporaryDir dir;
  // A feature count needs 64 bytes of the file each.
  const QByteArray Padding = QByteArray(64, 'p') + '\n';
  struct TCase {
    const char *name;
    QByteArray content;
    int result, line;
    const char *reason;
  };
  for (const TCase &c :
       {TCase{"BadIndex", "#featdef 1 1\n1 fplFeatNum 0\nx fplFeatName y\n1 fplFeatKind fkString\n",
              fmlBadContent, 3,
              "a property line is \"x fplFeatName y\", expected a feature number first"},
        TCase{"BadNumber", "#featdef 1 1\n1 fplFeatNum two\n" + Padding, fmlBadContent, 2,
              "fplFeatNum is \"two\", expected a whole number"},
        TCase{"EarlyEnd", Padding + "#featdef 1 1\n1 fplFeatNum 0\n", fmlBadContent, 3,
              "the file ends inside the 6 property lines of #featdef"},
        TCase{"BadCounts", "\n#featvals 2 x\n", fmlBadContent, 2,
              "\"#featvals 2 x\", expected two numbers"},
        TCase{"BadValueLine", "#featvals 2 2\n1 1 a\n2 b\n", fmlBadContent, 3,
              "a value line is \"2 b\""},
        TCase{"NothingRecognised", "no blocks\r\n", fmlNothingFound, 0,
              "no #featdef or #featvals line"}}) {
    TFeatureMatrix fm;
    EXPECT_EQ(fm.Load(WriteFile(dir, c.content)), c.result) << c.name;
    EXPECT_TRUE(FailsAt(fm.LastReadFailure(), c.line, 0, c.reason)) << c.name;
  }
  TFeatureMatrix fm;
  EXPECT_EQ(fm.Load(dir.filePath(QStringLiteral("missing.txt"))), fmlNoFile);
  EXPECT_EQ(fm.LastReadFailure().Reason, "the file does not exist");
}
