// The services' XML as the callbook reads it: sessions, answers, each service's errors sorted
// by what the client does about them, and documents refused (malformed, a DTD, another root).
#include <gtest/gtest.h>

#include <QByteArray>

#include "callbook/callbookreply.h"

namespace jurnal {
namespace {

using Kind = CallbookReply::Kind;

QByteArray hamqth(const char* inner) {
  return QByteArray(
             R"(<?xml version="1.0"?><HamQTH version="2.7" xmlns="https://www.hamqth.com">)") +
         inner + "</HamQTH>";
}
QByteArray qrz(const char* inner) {
  return QByteArray(
             R"(<?xml version="1.0" ?><QRZDatabase version="1.34" xmlns="http://xmldata.qrz.com">)") +
         inner + "</QRZDatabase>";
}

TEST(CallbookReply, EachAnswerOfBothServicesIsSorted) {
  const struct {
    const char* what;
    CallbookService service;
    QByteArray xml;
    Kind kind;
    const char* sessionOrText;
  } cases[] = {
      {"HamQTH session", CallbookService::HamQth,
       hamqth("<session><session_id>09b0ae90050be03c</session_id></session>"), Kind::Session,
       "09b0ae90050be03c"},
      {"HamQTH wrong login", CallbookService::HamQth,
       hamqth("<session><error>Wrong user name or password</error></session>"), Kind::WrongLogin,
       "Wrong user name or password"},
      {"HamQTH expired", CallbookService::HamQth,
       hamqth("<session><error>Session does not exist or expired</error></session>"), Kind::Expired,
       "Session does not exist or expired"},
      {"HamQTH not found", CallbookService::HamQth,
       hamqth("<session><error>Callsign not found</error></session>"), Kind::NotFound,
       "Callsign not found"},
      {"HamQTH other error", CallbookService::HamQth,
       hamqth("<session><error>Too many requests</error></session>"), Kind::Error,
       "Too many requests"},
      {"QRZ key", CallbookService::Qrz,
       qrz("<Session><Key>2331uf894c4bd29f</Key><Count>123</Count></Session>"), Kind::Session,
       "2331uf894c4bd29f"},
      {"QRZ wrong login", CallbookService::Qrz,
       qrz("<Session><Error>Username/password incorrect </Error></Session>"), Kind::WrongLogin,
       "Username/password incorrect"},
      {"QRZ timeout", CallbookService::Qrz,
       qrz("<Session><Error>Session Timeout</Error></Session>"), Kind::Expired, "Session Timeout"},
      {"QRZ bad key", CallbookService::Qrz,
       qrz("<Session><Error>Invalid session key</Error></Session>"), Kind::Expired,
       "Invalid session key"},
      {"QRZ not found, key still valid", CallbookService::Qrz,
       qrz("<Session><Error>Not found: G1SRDD</Error><Key>abc</Key></Session>"), Kind::NotFound,
       "Not found: G1SRDD"},
      {"HTML error page", CallbookService::HamQth, "<html><body>502</body></html>", Kind::Malformed,
       nullptr},
      {"the other service's answer", CallbookService::HamQth,
       qrz("<Session><Key>k</Key></Session>"), Kind::Malformed, nullptr},
      {"not closed", CallbookService::HamQth, hamqth("<search><nick>Petr</search>"),
       Kind::Malformed, nullptr},
      {"cut short", CallbookService::Qrz, "<?xml version=\"1.0\"?><QRZDatabase><Callsign><call>AA",
       Kind::Malformed, nullptr},
      {"empty", CallbookService::Qrz, "", Kind::Malformed, nullptr},
      {"neither session nor call", CallbookService::HamQth, hamqth("<session></session>"),
       Kind::Malformed, nullptr},
      {"undeclared entity", CallbookService::HamQth,
       hamqth("<search><callsign>ok7ak</callsign><nick>&xxe;</nick></search>"), Kind::Malformed,
       nullptr},
      {"DTD with an external entity", CallbookService::HamQth,
       "<?xml version=\"1.0\"?><!DOCTYPE HamQTH [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
       "<HamQTH><search><callsign>ok7ak</callsign><nick>&xxe;</nick></search></HamQTH>",
       Kind::DtdRefused, nullptr},
      {"DTD with internal entities only", CallbookService::Qrz,
       "<!DOCTYPE QRZDatabase [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
       "<QRZDatabase><Callsign><call>AA7BQ</call><fname>&b;</fname></Callsign></QRZDatabase>",
       Kind::DtdRefused, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CallbookReply r = CallbookReply::parse(c.service, c.xml);
    EXPECT_EQ(r.kind, c.kind) << r.text.toStdString();
    if (c.sessionOrText && c.kind == Kind::Session) {
      EXPECT_EQ(r.session.toStdString(), c.sessionOrText);
    } else if (c.sessionOrText) {
      EXPECT_EQ(r.text.toStdString(), c.sessionOrText);
    }
    EXPECT_TRUE(r.entry.name.empty()) << "nothing of a refused document is taken";
  }
}

TEST(CallbookReply, FoundCallsTakeEachServicesFields) {
  const CallbookReply h = CallbookReply::parse(
      CallbookService::HamQth,
      hamqth("<search><callsign>ok7ak</callsign><nick>Petr</nick><qth>Neratovice</qth>"
             "<country>Czech Republic</country><adif>503</adif><itu>28</itu><cq>15</cq>"
             "<grid>jo70gg</grid><qsl_via>OK1RR</qsl_via><lotw>Y</lotw><eqsl>N</eqsl>"
             "<email>ok7ak@example.org</email><adr_name>Petr Novak</adr_name></search>"));
  ASSERT_EQ(h.kind, Kind::Found) << h.text.toStdString();
  CallbookEntry want{.call = "OK7AK",
                     .name = "Petr",
                     .qth = "Neratovice",
                     .grid = "jo70gg",
                     .dxcc = 503,
                     .cq = 15,
                     .itu = 28,
                     .country = "Czech Republic",
                     .qslVia = "OK1RR",
                     .lotw = "Y",
                     .eqsl = "N",
                     .email = "ok7ak@example.org",
                     .source = "hamqth"};
  EXPECT_EQ(h.entry, want);

  const CallbookReply q = CallbookReply::parse(
      CallbookService::Qrz,
      qrz("<Callsign><call>AA7BQ</call><fname>FRED L</fname><name>LLOYD</name>"
          "<addr1>8711 E PINNACLE PEAK RD 193</addr1><addr2>SCOTTSDALE</addr2>"
          "<dxcc>291</dxcc><grid>DM32af</grid><cqzone>3</cqzone><ituzone>6</ituzone>"
          "<qslmgr>via bureau</qslmgr><lotw>1</lotw><eqsl>0</eqsl></Callsign>"
          "<Session><Key>abc</Key></Session>"));
  ASSERT_EQ(q.kind, Kind::Found) << q.text.toStdString();
  want = {.call = "AA7BQ",
          .name = "FRED L",
          .qth = "SCOTTSDALE",
          .grid = "DM32af",
          .dxcc = 291,
          .cq = 3,
          .itu = 6,
          .qslVia = "via bureau",
          .lotw = "1",
          .eqsl = "0",
          .source = "qrz"};
  EXPECT_EQ(q.entry, want);
}

TEST(CallbookReply, CyrillicTextsComeThroughAsUtf8) {
  const CallbookReply r = CallbookReply::parse(
      CallbookService::HamQth, hamqth("<search><callsign>ua3abc</callsign><nick>Александр</nick>"
                                      "<qth>Сергиев Посад</qth></search>"));
  ASSERT_EQ(r.kind, Kind::Found);
  EXPECT_EQ(r.entry.name, "Александр");
  EXPECT_EQ(r.entry.qth, "Сергиев Посад");
}

}  // namespace
}  // namespace jurnal
