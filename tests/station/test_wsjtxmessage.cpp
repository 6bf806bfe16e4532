// Decoding the digital-mode program's datagrams: the messages the log book reads, written as
// the program writes them, and datagrams that must be dropped without harm.
#include <string_view>

#include "station/wsjtxmessage.h"
#include "stationtestsupport.h"

using namespace jurnal;
using namespace jurnal::test;

namespace {

std::optional<WsjtxMessage> decode(const QByteArray& bytes) {
  return decodeWsjtxMessage(
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace

TEST(WsjtxMessage, ReadsHeartbeatStatusAndLoggedAdif) {
  const auto beat = decode(heartbeat());
  ASSERT_TRUE(beat);
  EXPECT_EQ(beat->schema, 3u);
  EXPECT_EQ(beat->type, WsjtxMessage::kHeartbeat);
  EXPECT_EQ(beat->id, "WSJT-X");
  EXPECT_EQ(beat->maxSchema, 3u);
  EXPECT_EQ(beat->version, "2.6.1");
  EXPECT_EQ(beat->revision, "abc123");

  const auto st = decode(status(14'074'000, "FT8", "UA1AAA"));
  ASSERT_TRUE(st);
  EXPECT_EQ(st->type, WsjtxMessage::kStatus);
  EXPECT_EQ(st->dialHz, 14'074'000u);
  EXPECT_EQ(st->mode, "FT8");
  EXPECT_EQ(st->dxCall, "UA1AAA");

  const QByteArray adif = adifContact("UA1AAA", "Пётр");
  const auto logged = decode(loggedAdif(adif));
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->type, WsjtxMessage::kLoggedAdif);
  EXPECT_EQ(logged->adif, adif.toStdString());  // UTF-8 bytes as sent, Cyrillic included

  // A null id (length 0xffffffff) and a type the log book does not read: header only.
  QByteArray close;
  {
    QDataStream out(&close, QIODevice::WriteOnly);
    out << kMagic << quint32(2) << quint32(6) << quint32(0xffffffff);
  }
  const auto closed = decode(close);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->type, 6u);
  EXPECT_EQ(closed->id, "");
}

TEST(WsjtxMessage, DropsForeignAndDamagedDatagrams) {
  const QByteArray good = loggedAdif(adifContact("UA1AAA"));
  QByteArray wrongMagic = good;
  wrongMagic[0] = '\x00';
  QByteArray oldSchema = good;
  oldSchema[7] = '\x01';
  QByteArray longText = good;   // the ADIF text claims more bytes than the datagram holds
  const int lengthAt = 16 + 6;  // magic, schema, type, id length, "WSJT-X"
  longText[lengthAt] = '\x7f';
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"empty", QByteArray()},
      {"text", QByteArray("<call:6>UA1AAA <eor>")},
      {"wrong magic", wrongMagic},
      {"schema 1", oldSchema},
      {"header cut in the type", good.left(10)},
      {"id cut short", good.left(18)},
      {"ADIF cut short", good.left(good.size() - 1)},
      {"ADIF longer than the datagram", longText},
      {"status cut in the frequency", status(14'074'000, "FT8", "UA1AAA").left(26)},
      {"heartbeat without its version", heartbeat().left(26)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decode(c.bytes));
  }
}
