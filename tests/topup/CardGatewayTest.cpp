// The card gateway's form and answer: the exact body with its digest and
// encoding (nothing typed can add or change a field), the reference code,
// the splitting of the answer and what each answer means.

#include <gtest/gtest.h>

#include <functional>

#include "base/FileSystem.h"
#include "support/TempDir.h"
#include "topup/CardGatewayAnswer.h"
#include "topup/CardGatewayRequest.h"
#include "topup/TopupSettings.h"

namespace {

TEST(CardGatewayRequest, BodyHoldsEveryFieldInOrderEncoded) {
    CardGatewaySettings s;
    s.merchantId = "12345";
    s.merchantAccount = "m@x.vn";
    s.merchantPassword = "abc";
    s.clientFullName = "TRAN BINH";
    s.clientEmail = "c@y.vn";
    s.clientMobile = "0912345678";
    // The password goes out as its MD5 digest, here the well-known one of "abc". A blank becomes
    // %20 and not a plus sign, @ becomes %40, the hyphen and the dot stay as they are, and carrier
    // 3 is written as VNP.
    EXPECT_EQ(CardGatewayRequest::body(s, "1234 5678", "SE-01", 3, "1700000123"),
              "func=CardCharge&version=2.0&merchant_id=12345&merchant_account=m%40x.vn"
              "&merchant_password=9098b617171e5464c43a69093fed6963&pin_card=1234%205678&card_serial=SE-01"
              "&type_card=VNP&ref_code=1700000123&client_fullname=TRAN%20BINH&client_email=c%40y.vn"
              "&client_mobile=0912345678");
}

TEST(CardGatewayRequest, TypedTextCannotAddOrChangeAField) {
    CardGatewaySettings s;
    // Both typed values try to smuggle in a field of their own. Their separators have to arrive as
    // %26 and %3D, so that they stay part of the value.
    const std::string body = CardGatewayRequest::body(s, "1234&type_card=GATE", "9=9+%&ref_code=1", 1, "77");
    // Counts the places where the text occurs. The names are searched with their leading &, which
    // an encoded %26 does not match, so just real fields are counted.
    auto count = [&body](const std::string& what) {
        size_t n = 0;
        for (size_t at = body.find(what); at != std::string::npos; at = body.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("&type_card="), 1u);
    EXPECT_EQ(count("&ref_code="), 1u);
    EXPECT_NE(body.find("&pin_card=1234%26type_card%3DGATE&"), std::string::npos) << body;
    EXPECT_NE(body.find("&card_serial=9%3D9%2B%25%26ref_code%3D1&"), std::string::npos) << body;
    EXPECT_NE(body.find("&type_card=VIETTEL&"), std::string::npos);
    // Twelve fields need eleven separators; one more would mean that typed text had split a value.
    EXPECT_EQ(count("&"), 11u) << "the head's one and ten fields";
}

// Every value held to the gateway's format for it, and the whole form
// capped: the refusal names the field and its length, never its value.
TEST(CardGatewayRequest, AValueOutOfItsFormatOrAnOversizedFormIsRefusedByName) {
    struct Case {
        const char* why;
        // Gets the valid inputs by reference and spoils what the case is about, so a refusal can
        // be traced to that change.
        std::function<void(CardGatewaySettings&, std::string& pin, std::string& serial, int& carrier)> change;
        const char* refusal;  // "": sent
    };
    // 248 letters and the five bytes of "@x.vn" make 253. The case that uses it appends one more
    // letter and so lands on 254, the longest address still taken.
    const std::string at254 = std::string(248, 'a') + "@x.vn";  // 253 bytes
    // Lengths are tried just outside their limits, such as a PIN of 51 bytes where 50 is the most,
    // and 3 bytes for the serial. Where digits are required, the length is kept valid so that the
    // content alone causes the refusal.
    const Case cases[] = {
        {"the shipped settings", [](CardGatewaySettings&, std::string&, std::string&, int&) {}, ""},
        {"a 1 MB merchant account",
         [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.merchantAccount.assign(1 << 20, 'm'); },
         "merchant_account is 1048576 bytes long; the gateway takes 3 to 254"},
        {"a six-digit merchant id", [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.merchantId = "301270"; },
         "merchant_id is 6 bytes long; the gateway takes 5"},
        {"a merchant id with a letter",
         [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.merchantId = "3012x"; },
         "merchant_id holds more than decimal digits"},
        {"an 18-byte password",
         [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.merchantPassword.push_back('z'); },
         "merchant_password is 18 bytes long"},
        {"a 51-byte PIN", [](CardGatewaySettings&, std::string& pin, std::string&, int&) { pin.assign(51, '1'); },
         "pin_card is 51 bytes long; the gateway takes 4 to 50"},
        {"a 3-byte serial", [](CardGatewaySettings&, std::string&, std::string& serial, int&) { serial = "123"; },
         "card_serial is 3 bytes long"},
        {"no carrier", [](CardGatewaySettings&, std::string&, std::string&, int& carrier) { carrier = 7; },
         "carrier 7 has no code"},
        {"a long full name",
         [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.clientFullName.assign(51, 'A'); },
         "client_fullname is 51 bytes long"},
        {"a 255-byte client e-mail",
         [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.clientEmail = std::string(250, 'c') + "@x.vn"; },
         "client_email is 255 bytes long"},
        {"a 254-byte client e-mail",
         [at254](CardGatewaySettings& s, std::string&, std::string&, int&) { s.clientEmail = at254 + "c"; }, ""},
        {"a mobile number with a blank",
         [](CardGatewaySettings& s, std::string&, std::string&, int&) { s.clientMobile = "090 123456"; },
         "client_mobile holds more than decimal digits"},
        // Each value in its format, but every byte of both addresses and of
        // the card needs three once encoded: the form is over its cap.
        {"a form over its cap",
         [](CardGatewaySettings& s, std::string& pin, std::string& serial, int&) {
             // Each address is 254 bytes long, but 250 plus signs and the @ take three bytes
             // apiece: 251 * 3 + 3 = 756. The PIN and the serial come to 150 each, so these four
             // values alone fill 1812 bytes of the form.
             s.merchantAccount = std::string(250, '+') + "@x.v";
             s.clientEmail = std::string(250, '+') + "@x.v";
             pin.assign(50, '+');
             serial.assign(50, '+');
         },
         "the form would be "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Fresh settings for each case, or the change made by one case would be reported again in
        // the next.
        CardGatewaySettings s;
        std::string pin = "12345678", serial = "SE-0001";
        int carrier = 2;
        c.change(s, pin, serial, carrier);
        const std::string refusal = CardGatewayRequest::refusal(s, pin, serial, carrier, "1700000123");
        // An empty refusal means the form may be sent, so its real size is held against the cap as
        // well.
        if (!*c.refusal) {
            EXPECT_EQ(refusal, "");
            EXPECT_LE(CardGatewayRequest::body(s, pin, serial, carrier, "1700000123").size(),
                      CardGatewayRequest::kMaxBodyBytes);
        } else {
            // rfind with position 0 tests for a beginning. The table can thus leave out the end of
            // a message, such as the computed size of the oversized form.
            EXPECT_EQ(refusal.rfind(c.refusal, 0), 0u) << refusal;
        }
    }
}

TEST(CardGatewayRequest, DigestCarrierCodesAndReferenceCode) {
    // Well-known digests of the empty text and of a standard sentence check the hashing apart from
    // the form. They also fix the lower-case hex spelling.
    EXPECT_EQ(CardGatewayRequest::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CardGatewayRequest::md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // Carriers run from 1 to 6. The numbers on either side, 0 and 7, give an empty code rather
    // than null, which is what the refusal "has no code" is about.
    const char* codes[] = {"", "VIETTEL", "VMS", "VNP", "VNM", "VCOIN", "GATE", ""};
    for (int k = 0; k <= 7; ++k) EXPECT_STREQ(CardGatewayRequest::carrierCode(k), codes[k]) << k;
    EXPECT_EQ(CardGatewayRequest::refCode(1700000000, 0.0f), "1700000000");
    // The random part adds up to a thousand to the time, cut to a whole number: 0.4567 gives 456,
    // not 457. A draw of 1.0 adds the full 1000.
    EXPECT_EQ(CardGatewayRequest::refCode(1700000000, 0.4567f), "1700000456");
    EXPECT_EQ(CardGatewayRequest::refCode(1700000000, 1.0f), "1700001000");
}

TEST(CardGatewayAnswer, SplitKeepsInnerAndLeadingEmptiesDropsTheTrailingOne) {
    struct Case {
        std::string text;
        std::vector<std::string> pieces;
    };
    // An empty piece is kept unless it is the last one. So "|a" gives two pieces and "a|" gives
    // one, while "|" keeps the empty piece before the bar and drops the one after it.
    const std::vector<Case> cases = {
        {"", {}},
        {"07", {"07"}},
        {"a|b", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"|a", {"", "a"}},
        {"a|", {"a"}},
        {"|", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, '|'), c.pieces) << c.text;
    // The form with a target vector appends to it and leaves what is already there in place.
    std::vector<std::string> into{"x"};
    EXPECT_EQ(split("y|z", '|', into), (std::vector<std::string>{"x", "y", "z"}));
}

// Puts the value into the eleventh field, after the code and nine fillers; the reader takes the
// amount from there.
std::string accepted(const std::string& value) { return "00|a|b|c|d|e|f|g|h|i|" + value; }

TEST(CardGatewayAnswer, EachAnswerMeansOneThing) {
    using K = CardGatewayAnswer::Kind;
    struct Case {
        long status;
        std::string body;
        K kind;
        int amount;
        int text;
    };
    // The code must match the whole first field, so "0" and "000" are failures and not
    // acceptances. An amount has to be a known card value: 30000 is a number but is refused, while
    // a line end or blank after the value is allowed. Bodies with a zero byte are given a length,
    // since a plain literal would stop there, and the literal is split so that \0 does not swallow
    // the digits after it.
    const std::vector<Case> cases = {
        {200, accepted("50000"), K::Accepted, 50000, 0},
        {200, accepted("500000") + "|more|fields", K::Accepted, 500000, 0},
        {200, accepted("10000\r\n"), K::Accepted, 10000, 0},
        {200, accepted("200000 "), K::Accepted, 200000, 0},
        {200, accepted("30000"), K::Refused, 0, CardGatewayAnswer::kUnreadableText},
        {200, accepted("5e4"), K::Refused, 0, CardGatewayAnswer::kUnreadableText},
        {200, accepted(""), K::Refused, 0, CardGatewayAnswer::kUnreadableText},
        {200, "00|1|2|3", K::Refused, 0, CardGatewayAnswer::kUnreadableText},
        {200, "00", K::Refused, 0, CardGatewayAnswer::kUnreadableText},
        {200, std::string("00|a|b|c|d|e|f|g|h|i|\0" "50000", 27), K::Refused, 0, CardGatewayAnswer::kUnreadableText},
        {200, std::string("\0" "00|a|b|c|d|e|f|g|h|i|50000", 28), K::Refused, 0, CardGatewayAnswer::kFailedText},
        {200, "07|card used", K::Refused, 0, CardGatewayAnswer::kInvalidCardText},
        {200, "07", K::Refused, 0, CardGatewayAnswer::kInvalidCardText},
        {200, "11", K::Refused, 0, CardGatewayAnswer::kBadFormatText},
        {200, "12|x", K::Refused, 0, CardGatewayAnswer::kBadSerialText},
        {200, "13|", K::Refused, 0, CardGatewayAnswer::kNotActiveText},
        {200, "0", K::Refused, 0, CardGatewayAnswer::kFailedText},
        {200, "000|a", K::Refused, 0, CardGatewayAnswer::kFailedText},
        {200, "|00", K::Refused, 0, CardGatewayAnswer::kFailedText},
        {500, accepted("50000"), K::Refused, 0, CardGatewayAnswer::kFailedText},
        {404, "<html>not found</html>", K::Refused, 0, CardGatewayAnswer::kFailedText},
        {200, "", K::NoConnection, 0, CardGatewayAnswer::kConnectionText},
    };
    for (const Case& c : cases) {
        const CardGatewayAnswer a = CardGatewayAnswer::readBody(c.status, c.body);
        EXPECT_EQ(a.kind, c.kind) << c.body;
        // Amount and message are compared just where they mean something; the table's 0 in the
        // other column is a filler.
        if (c.kind == K::Accepted) EXPECT_EQ(a.amount, c.amount) << c.body;
        if (c.kind != K::Accepted) EXPECT_EQ(a.messageText, c.text) << c.body;
    }
}

TEST(TopupSettings, DefaultsFileAndCommandLineInThatOrder) {
    TempDir dir;
    // Both roots are the same empty directory, so the first load finds no file and returns the
    // built-in defaults.
    eng::FileSystem files(dir.path() + "/", dir.path() + "/");
    TopupSettings d = TopupSettings::load(files);
    for (const std::string& code : d.giftCodes) {
        EXPECT_EQ(code.size(), 8u);
        for (char ch : code) EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << code;
    }
    EXPECT_EQ(d.gateway.url.rfind("https://", 0), 0u);
    EXPECT_NE(d.gateway.url.find("/mobile_card.api.post.v2.php"), std::string::npos);

    // The file names just three settings. Those it leaves out, such as the first gift code and the
    // merchant account, must keep their defaults.
    files.writeAtomic(files.writablePathFor(TopupSettings::kFileName),
                      "<at><a giftcode2=\"ZZZZYYYY\" gateway=\"https://pay.test/g\" merchant_id=\"55555\" /></at>");
    TopupSettings f = TopupSettings::load(files);
    EXPECT_EQ(f.giftCodes[0], d.giftCodes[0]);
    EXPECT_EQ(f.giftCodes[1], "ZZZZYYYY");
    EXPECT_EQ(f.gateway.url, "https://pay.test/g");
    EXPECT_EQ(f.gateway.merchantId, "55555");
    EXPECT_EQ(f.gateway.merchantAccount, d.gateway.merchantAccount);
    // The settings file is still in place here, so this shows the command-line address winning
    // over the one in the file.
    EXPECT_EQ(TopupSettings::load(files, "https://127.0.0.1:9/x").gateway.url, "https://127.0.0.1:9/x");

    // The text breaks off inside an attribute. Loading must neither fail nor keep the codes read
    // from the earlier file.
    files.writeAtomic(files.writablePathFor(TopupSettings::kFileName), "<at><a giftcode1=");
    TopupSettings bad = TopupSettings::load(files);
    EXPECT_EQ(bad.giftCodes, d.giftCodes) << "a damaged file leaves the defaults";
}

}  // namespace
