#include "CommandHandOver.h"

#include <gtest/gtest.h>

#include <string>

namespace nachtwerk {
namespace {

using namespace std::string_literals;

TEST(HandOverBytes, ACommandAndAnAnswerArriveAsTheyWereSent) {
    const HandedOverCommand commands[] = {
        {{"--countdown", "30", "--aus", "--start"}, "C:\\Users\\J\xC3\xBCrgen", 123456789012ull},
        // A Cyrillic folder, a word with spaces, an empty word, no words at all.
        {{"--programm", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 1.exe", ""},
         "D:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0", 1},
        {{}, "", 0},
    };
    for (const HandedOverCommand& sent : commands) {
        const auto received = decodeCommand(encodeCommand(sent));
        ASSERT_TRUE(received);
        EXPECT_EQ(received->words, sent.words);
        EXPECT_EQ(received->folder, sent.folder);
        EXPECT_EQ(received->deadline, sent.deadline);
    }
    const HandOverAnswer answers[] = {
        {0, "Restzeit: 2 Minuten\n", ""},
        {2, "", "Ung\xC3\xBCltige Minutenzahl \xE2\x80\x9E" "5000\xE2\x80\x9C\nMehr mit: nachtwerk --help\n"},
        {3, "", ""},
    };
    for (const HandOverAnswer& sent : answers) {
        const auto received = decodeAnswer(encodeAnswer(sent));
        ASSERT_TRUE(received);
        EXPECT_EQ(received->status, sent.status);
        EXPECT_EQ(received->standardOutput, sent.standardOutput);
        EXPECT_EQ(received->standardError, sent.standardError);
    }
}

TEST(HandOverBytes, WhatAnotherProgramSendsOutOfFormIsRefused) {
    // Any program of the session can send the message: bytes out of form are no command.
    const std::string commands[] = {
        ""s,
        "12\0"s,                // no folder
        "12\0C:\\\0--stop"s,    // the last word not ended
        "soon\0C:\\\0"s,        // no number
        "-1\0C:\\\0"s,
        "18446744073709551616\0C:\\\0"s,  // one past 64 bits
    };
    for (const std::string& bytes : commands) EXPECT_FALSE(decodeCommand(bytes)) << bytes;
    const std::string answers[] = {
        "0\0\0"s,       // two fields
        "0\0\0\0\0"s,   // four
        "256\0\0\0"s,   // no exit status
        "x\0\0\0"s,
    };
    for (const std::string& bytes : answers) EXPECT_FALSE(decodeAnswer(bytes)) << bytes;
}

}  // namespace
}  // namespace nachtwerk
