// TMat4D as an XML element: the exact text, reading back, ids, skipped dims and cut cells.
#include "matrix/mat4d.h"

#include "testhelpers.h"
#include "tests/common/filetesthelpers.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Checks the XML form of a four-dimensional array from both sides: the bytes written to a file,
// and what an array holds after reading a file or a buffer. The writer leaves out cells that are
// zero or NaN, so the reader must supply the size from the header and place just the listed cells.
// The event log shows when a read tells its listeners. The temporary paths come from the FileTest
// base, while ReadText feeds hand-written documents through an in-memory device.
class Mat4DXML : public FileTest {};

bool ReadText(TMat4D &m, const QByteArray &text, const QString &id) {
  QBuffer in;
  in.setData(text);
  in.open(QIODevice::ReadOnly);
  return m.ReadFromXMLStream(in, id);
}
}  // namespace

TEST_F(Mat4DXML, WritesTheElementAndReadsItBack) {
  TMat4D m;
  m.Resize(2, 1, 2, 2);
  m.SetVal(2, 1, 1, 2, 0.5);
  m.SetVal(1, 1, 2, 1, -3);
  // The NaN cell does not appear in the expected text, which lists just the two other nonzero
  // cells, slot 1 before slot 2.
  m.SetVal(2, 1, 2, 2, std::nan(""));
  m.SetDataID(QStringLiteral("Abc"));
  ASSERT_TRUE(m.SaveAsXMLFile(Path("m.xml"), QString()));
  EXPECT_EQ(ReadBytes(Path("m.xml")),
            "<?xml version=\"1.0\"?>\r\n\r\n<!-- TMat4D / QKT Component Suite -->\r\n"
            "<matrix sig=\"QKTCSuite\" vers=\"1.0\" dim=\"4\" id=\"Abc\">\r\n"
            "<numcols>2</numcols>\r\n<numrows>1</numrows>\r\n<numplanes>2</numplanes>\r\n"
            "<numtimeslots>2</numtimeslots>\r\n"
            "<cell ix=\"1\" iy=\"1\" il=\"2\" it=\"1\">-3</cell>\r\n"
            "<cell ix=\"2\" iy=\"1\" il=\"1\" it=\"2\">0.5</cell>\r\n</matrix>\r\n");

  TMat4D back;
  TEventLog log;
  log.Watch(back);
  // The id is matched without regard to case, and the array takes it over in lower case.
  ASSERT_TRUE(back.LoadFromXMLFile(Path("m.xml"), QStringLiteral("ABC")));
  EXPECT_EQ(back.DataID(), "abc");
  EXPECT_EQ(back.NrOfTimeSlots(), 2);
  EXPECT_EQ(back.GetVal(2, 1, 1, 2), 0.5);
  EXPECT_EQ(back.GetVal(1, 1, 2, 1), -3);
  // Just the last two events are pinned: loading must end with a change followed by a resize.
  EXPECT_EQ(log.events.substr(log.events.size() - 2), "CR");
  EXPECT_FALSE(back.LoadFromXMLFile(Path("none.xml"), QString()));
}

TEST_F(Mat4DXML, EmptyDocumentsOtherDimsAndCellsOutside) {
  TMat4D zeros;
  zeros.Resize(3, 3, 1, 1);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ASSERT_TRUE(zeros.WriteToXMLStream(out, false, QStringLiteral("z")));
  EXPECT_FALSE(out.data().contains("<cell"));

  TMat4D m;
  m.Resize(2, 2, 1, 1);
  m.Fill(4);
  TEventLog log;
  log.Watch(m);
  EXPECT_TRUE(ReadText(m, out.data(), QString()));
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(m.DataID(), "z");
  EXPECT_EQ(m.NrOfColumns(), 2);  // no cell: the size stays
  // The four cells of 4 survive the read, since a document without cells overwrites nothing.
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 16);

  EXPECT_FALSE(
      ReadText(m, "<matrix sig=\"QKTCSuite\" dim=\"2\" id=\"x\">\r\n</matrix>\r\n", QString()));
  // Slot 9 lies beyond the four slots declared, so its cell is dropped and the read still
  // succeeds. The old 4 at (1, 1, 1, 1) stays, slots 2 and 3 start at 0, and slot 4 becomes 6.
  EXPECT_TRUE(ReadText(m,
                       "<matrix sig=\"QKTCSuite\" dim=\"4\" id=\"x\">\r\n<numcols>1</numcols>\r\n"
                       "<numrows>1</numrows>\r\n<numplanes>1</numplanes>\r\n"
                       "<numtimeslots>4</numtimeslots>\r\n"
                       "<cell ix=\"1\" iy=\"1\" il=\"1\" it=\"9\">5</cell>\r\n"
                       "<cell ix=\"1\" iy=\"1\" il=\"1\" it=\"4\">6</cell>\r\n</matrix>\r\n",
                       QString()));
  EXPECT_EQ(m.NrOfTimeSlots(), 4);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 4 + 6);
}
