// A bounded, deterministic stand-in for the fuzzers: valid samples of what the
// server sends, cut and mutated byte by byte, must all end in a value or a
// clean exception of the decoder.
#include "decoders.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Samples of several shapes: JSON answers from the server, a hex string, a settings text and a
// part list separated by semicolons and tabs. Each decoder gets every sample, so each one also
// sees input in formats that are not its own.
const std::vector<std::string> kSamples = {
    R"({"table":[["STOKNO",6,0,0,0,4,0,0,true,false,0,false,false],["ADI",26,1,0,0,40,0,0,true,false,0,false,false],)"
    R"(["FIYAT",7,2,0,0,8,0,0,true,false,0,false,false],["TARIH",11,3,0,0,8,0,0,true,false,0,false,false]],)"
    R"("STOKNO":[1,2,null],"ADI":["FREN ÖN","\u0130\"x",null],"FIYAT":[1.5,-2e3,null],)"
    R"("TARIH":["2026-12-11T14:05:00.000",null,"0001-01-01T00:00:00.000"]})",
    R"({"result":[{"table":[["A",6,0,0,0,4,0,0,true,false,0,false,false]],"A":[1]}]})",
    R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":5,"FVarmi":true,"FADI":"X"}}]})",
    R"({"result":[3,"QUJD"]})",
    R"({"error":"Sunucu hatası"})",
    R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[{"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":1,"FResim":"FFD8"}}]}})",
    R"({"result":[{"broadcast":["yenile","Morvilo"]}]})",
    R"({"result":[{"invoke":["cb",{"a":[1,2]},"x"]}]})",
    "FFD8FFE000104a464946abc",
    "[kullanici]\nisim=BAYI\nsifre=\" 1234 \"\nhatırla=1\n[diger]\nx = y ; not\n",
    "\xEF\xBB\xBF\"Parça Kodu\";Adet\r\nVK100811;2\r\n56 695 811 3\nVK100812\t1,5\n\"a \"\"b\"\"\";\n",
};

// Feeds one byte string to all seven fuzz entry points in turn. No result is checked, so the test
// fails only on a crash or an exception that escapes an entry point.
void feedAll(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    FuzzTableDecoder(data, bytes.size());
    FuzzCallAnswer(data, bytes.size());
    FuzzRecordDecoder(data, bytes.size());
    FuzzChannelMessage(data, bytes.size());
    FuzzHexStream(data, bytes.size());
    FuzzPartList(data, bytes.size());
    FuzzPicture(data, bytes.size());
}

} // namespace

TEST(DecoderMutation, CutSamplesNeverCrash)
{
    // Feeds every prefix, from the empty string to the whole sample, so a 40-byte sample goes in
    // 41 times and a cut at each byte is tried.
    for (const std::string& sample : kSamples)
        for (size_t length = 0; length <= sample.size(); ++length)
            feedAll(sample.substr(0, length));
}

TEST(DecoderMutation, MutatedSamplesNeverCrash)
{
    // With a fixed seed every run makes the same edits, so a crash happens again on the next run.
    std::mt19937 random(20261211);
    // Each edit that writes or inserts takes one byte from this set, which holds structure,
    // number, escape and literal characters plus two high bytes.
    const std::string interesting = "{}[]\",:0-9eE.\\untrue\xff\xc3";
    for (const std::string& sample : kSamples) {
        for (int round = 0; round < 3000; ++round) {
            std::string bytes = sample;
            // Makes one to four edits per round, because random() % 4 is 0 to 3.
            const int edits = 1 + int(random() % 4);
            // The check for an empty string stops the edits once erasures have used up the string,
            // so random() % bytes.size() never divides by zero.
            for (int e = 0; e < edits && !bytes.empty(); ++e) {
                const size_t at = random() % bytes.size();
                switch (random() % 3) {
                case 0: bytes[at] = interesting[random() % interesting.size()]; break;
                // Erases 1 to 8 bytes; erase stops at the end of the string when fewer bytes are
                // left.
                case 1: bytes.erase(at, 1 + random() % 8); break;
                default: bytes.insert(at, 1, interesting[random() % interesting.size()]); break;
                }
            }
            feedAll(bytes);
        }
    }
}

// The decoders that read files: the settings file and a part list workbook,
// each cut and mutated (fewer rounds: each one writes a file).
TEST(DecoderMutation, MutatedFilesNeverCrash)
{
    // VELKORA_FUZZ_CORPUS must expand to a string literal, which is joined to the relative path.
    // If the workbook cannot be opened, the ASSERT ends the test before any round runs.
    QFile workbook(QStringLiteral(VELKORA_FUZZ_CORPUS "/xlsx/liste.xlsx"));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    const std::string xlsx = workbook.readAll().toStdString();
    const std::string ini = "[kullanici]\nisim=BAYI\nsifre=\"1234\"\nhatırla=1\n";
    std::mt19937 random(20261212);
    for (int round = 0; round < 300; ++round) {
        // Each round feeds both samples, each to its own decoder. The pairs hold pointers, so the
        // samples are not copied when the list is built.
        for (const auto& [sample, feed] : {std::pair{&xlsx, &FuzzXlsx}, std::pair{&ini, &FuzzIniFile}}) {
            std::string bytes = *sample;
            // Odd rounds also cut the sample to a random length from 0 to its full size, so half
            // the rounds feed shortened files.
            if (round % 2)
                bytes.resize(random() % (bytes.size() + 1));
            // The bound 1 + random() % 6 is drawn again each time the condition is checked, so the
            // number of overwritten bytes is not fixed before the loop. char(random()) keeps only
            // the low byte.
            for (int e = 0; e < 1 + int(random() % 6) && !bytes.empty(); ++e)
                bytes[random() % bytes.size()] = char(random());
            feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }
}
