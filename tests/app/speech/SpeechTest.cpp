/*
 * Tests the parts that turn speech into commands: number parsing, the command grammar, word
 * splitting, wave input, the recogniser and the voice. The text parts need no audio and run on
 * word lists, with the grammar loaded from the program's own data file. The recogniser test joins
 * them: a recording goes through a context and its grammar, and the words heard go on to the
 * number parser. Tests that need an installed recogniser or voice skip when there is none.
 */
#include "../AppTesting.h"

#include "app/frame/MainFrame.h"
#include "app/speech/CommandGrammar.h"
#include "app/speech/CommandRules.h"
#include "app/speech/QtSpeechVoice.h"
#include "app/speech/SphinxRecognizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

// The grammar comes from the program's data folder and not from a test copy, so an edit to the
// commands is tested here.
const fs::path kGrammarFile = fs::path(CORVANTIA_DATA) / "speech" / "commands.gram";
const fs::path kAudioFolder = fs::path(CORVANTIA_TEST_DATA) / "speech";

// Binary mode passes line ends on unchanged. A file that cannot be opened gives empty text, not an
// error.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CommandGrammar ShippedGrammar()
{
    // A failed load is recorded with the parser's message but does not stop the test, and the
    // grammar is returned in either case.
    CommandGrammar grammar;
    std::string error;
    EXPECT_TRUE(grammar.Load(ReadFile(kGrammarFile), error)) << error;
    return grammar;
}

TEST(SpokenNumber, WordsMakeNumbersAndTheirTexts)
{
    struct Case {
        std::string words;
        double number;
        std::string text;
    };
    // The number words combine by scale: "twenty three thousand five hundred" is (20 + 3) * 1000 +
    // 5 * 100 = 23500. "three negative" gives -3, so the sign word counts wherever it stands.
    const std::vector<Case> cases{
        {"two hundred and five", 205, "205"},
        {"negative three point five", -3.5, "-3.5"},
        {"", 0, "0"},
        {"seven", 7, "7"},
        {"Twenty Three", 23, "23"},
        {"nineteen", 19, "19"},
        {"one thousand", 1000, "1000"},
        {"twenty three thousand five hundred", 23500, "23500"},
        {"five million two hundred thousand", 5200000, "5200000"},
        {"two dot seven", 2.7, "2.7"},
        // Only one decimal place is taken, and only from a single digit.
        {"one point two five", 1.2, "1.2"},
        {"four point twenty", 4, "4"},
        {"point zero", 0, "0"},
        {"three negative", -3, "-3"},
        // Words that are no number words, such as a command's own, are passed over.
        {"select object twelve", 12, "12"},
    };
    for (const Case& each : cases) {
        // Splitting on white space keeps the capitals, so "Twenty Three" shows that the parser
        // itself ignores case.
        std::istringstream split(each.words);
        std::vector<std::string> words;
        for (std::string word; split >> word;)
            words.push_back(word);
        std::string text;
        // The comparison allows for rounding, which matters where a decimal such as 2.7 is put
        // together from its parts.
        EXPECT_DOUBLE_EQ(CMainFrame::ParseSpokenNumber(words, text), each.number) << each.words;
        EXPECT_EQ(text, each.text) << each.words;
    }
}

TEST(CommandGrammar, ShippedGrammarHasEveryRuleTheProgramSwitches)
{
    // The loops run over the lists that start-up switches, so a rule number added there without
    // phrases in the grammar file fails here.
    const CommandGrammar grammar = ShippedGrammar();
    for (const int rule : kRulesActiveAtStart)
        EXPECT_TRUE(grammar.HasRule(rule)) << rule;
    // 2000 is only ever switched off; every other rule has phrases.
    for (const int rule : kRulesInactiveAtStart)
        EXPECT_TRUE(rule == CommandRule::kReserved || grammar.HasRule(rule)) << rule;
}

TEST(CommandGrammar, MatchesActiveRulesToTheirValues)
{
    CommandGrammar grammar = ShippedGrammar();
    // A freshly loaded grammar has no active rules, so the start-up set is switched on first.
    for (const int rule : kRulesActiveAtStart)
        ASSERT_TRUE(grammar.SetRuleActive(rule, true));
    struct Case {
        std::vector<std::string> words;
        int rule;
        int value;
    };
    // A fixed phrase yields the number of its own tag, so "column one" gives rule 1000 and value
    // 1001. Phrases that carry a spoken number give 0, and their number has to be read from the
    // words.
    const std::vector<Case> cases{
        {{"column", "one"}, 1000, 1001},
        {{"Zoom", "In"}, 1401, 1403},
        {{"wake", "up"}, 1, 2},
        {{"select", "object", "two", "hundred", "and", "five"}, 1902, 0},
        {{"select", "object", "negative", "three", "point", "five"}, 1902, 0},
        {{"color", "twelve"}, 2200, 0},
    };
    for (const Case& each : cases) {
        const std::optional<SpokenPhrase> phrase = grammar.Match(each.words);
        ASSERT_TRUE(phrase) << each.words.front();
        EXPECT_EQ(phrase->rule, each.rule) << each.words.front();
        EXPECT_EQ(phrase->value, each.value) << each.words.front();
    }
    // The whole phrase must fit: "three" is no column choice, and "select object" still lacks its
    // number.
    EXPECT_FALSE(grammar.Match({"column", "three"}));
    EXPECT_FALSE(grammar.Match({"select", "object"}));
    // Rules that are not active are not heard.
    EXPECT_FALSE(grammar.Match({"okay"}));
    // The same word was refused just before, so the rule's state decides the match and not the
    // phrase.
    grammar.SetRuleActive(CommandRule::kSheet, true);
    EXPECT_EQ(grammar.Match({"okay"})->value, 1701);
    grammar.DeactivateAll();
    EXPECT_FALSE(grammar.Match({"column", "one"}));
}

TEST(CommandGrammar, RecogniserGrammarHoldsOnlyTheActiveRulesAsItsCommand)
{
    CommandGrammar grammar = ShippedGrammar();
    EXPECT_EQ(grammar.ActiveGrammarText(), "");
    grammar.SetRuleActive(CommandRule::kInput, true);
    grammar.SetRuleActive(CommandRule::kSelectObject, true);
    const std::string text = grammar.ActiveGrammarText();
    // The active rules become alternatives of one command rule, named by a "c" and their number.
    EXPECT_NE(text.find("public <command> = <c1000> | <c1902>;"), std::string::npos) << text;
    // Exactly one public rule, so a recogniser cannot start from another.
    EXPECT_EQ(text.find("public", text.find("public") + 1), std::string::npos);
    // The leading line break pins the definition to the start of a line, so no "public" can stand
    // before it.
    EXPECT_NE(text.find("\n<c1000> = column one {1001}"), std::string::npos) << text;
}

TEST(CommandGrammar, RefusesGrammarsThatAreNotWellFormed)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks the grammar in one way. A fragment of the message is compared, so the words
    // around it may change.
    const std::vector<Case> cases{
        {"#JSGF V1.0;\ngrammar g;\npublic <c1> = (wake up;\n", "expected ')'"},
        {"#JSGF V1.0;\npublic <c1> = wake <missing>;\n", "not defined"},
        {"#JSGF V1.0;\npublic <words> = wake up;\n", "no numbered public rule"},
        {"#JSGF V1.0;\npublic <c1> = wake {2\n", "unclosed"},
        {"#JSGF V1.0;\npublic <c1> = wake;\npublic <c1> = up;\n", "defined twice"},
        {"#JSGF V1.0;\npublic <c1> = | up;\n", "without words"},
        {"#JSGF V1.0;\nimport <other.*>;\n", "not supported"},
    };
    for (const Case& each : cases) {
        CommandGrammar grammar;
        std::string error;
        EXPECT_FALSE(grammar.Load(each.text, error)) << each.text;
        EXPECT_NE(error.find(each.reason), std::string::npos) << each.text << " -> " << error;
    }
}

TEST(CommandGrammar, GrammarThatRefersToItselfEndsMatching)
{
    CommandGrammar grammar;
    std::string error;
    // <loop> begins with itself, so a matcher that expanded it without taking a word would not
    // come to an end. "go stop" must match through the other alternative and return the tag 9, and
    // "go go" must fail instead of hanging.
    ASSERT_TRUE(grammar.Load("#JSGF V1.0;\n<loop> = <loop> | stop;\npublic <c7> = go <loop> {9};\n", error)) << error;
    grammar.SetRuleActive(7, true);
    const std::optional<SpokenPhrase> phrase = grammar.Match({"go", "stop"});
    ASSERT_TRUE(phrase);
    EXPECT_EQ(phrase->value, 9);
    EXPECT_FALSE(grammar.Match({"go", "go"}));
}

TEST(SpokenWords, RecogniserAnswersBecomeLoweredWords)
{
    EXPECT_EQ(SplitSpokenWords("  Zoom   IN "), (std::vector<std::string>{"zoom", "in"}));
    // The recogniser marks another pronunciation of a word with a number in brackets; the mark is
    // dropped so that the word fits the grammar.
    EXPECT_EQ(SplitSpokenWords("two(2) hundred"), (std::vector<std::string>{"two", "hundred"}));
    EXPECT_TRUE(SplitSpokenWords("").empty());
}

TEST(SpeechAudio, WaveFilesOfOtherFormsAreRefused)
{
    SpeechStatus status = SpeechStatus::Ok;
    EXPECT_TRUE(OpenWaveFile(kAudioFolder / "column-one.wav", false, status));
    EXPECT_EQ(status, SpeechStatus::Ok);
    // The grammar file serves as a file that exists but holds no wave data, which gives NoAudio.
    EXPECT_FALSE(OpenWaveFile(kGrammarFile, false, status));
    EXPECT_EQ(status, SpeechStatus::NoAudio);
    EXPECT_FALSE(OpenWaveFile(kAudioFolder / "absent.wav", false, status));
}

/// The recogniser with the shipped grammar's start-up rules, listening to a recorded phrase as a microphone would
/// give it; the first phrase it heard, or none within the time a phrase takes.
std::optional<SpokenPhrase> HearPhrase(const fs::path& recording)
{
    SpeechStatus status = SpeechStatus::Ok;
    // The audio source refers to `recording`, so the context must not outlive this call; as a
    // local it is gone by the return.
    auto context = CreateSphinxContext(
        [&recording](SpeechStatus& opened) { return OpenWaveFile(recording, true, opened); }, true, status);
    EXPECT_TRUE(context) << SpeechStatusText(status);
    if (!context)
        return std::nullopt;
    auto grammar = context->CreateGrammar(1);
    EXPECT_EQ(grammar->LoadCommands(kGrammarFile), SpeechStatus::Ok);
    // Rules are switched after the commands are loaded, and in the same order as at program start.
    for (const int rule : kRulesActiveAtStart)
        EXPECT_EQ(grammar->SetRuleState(rule, true), SpeechStatus::Ok);
    for (const int rule : kRulesInactiveAtStart)
        EXPECT_EQ(grammar->SetRuleState(rule, false), SpeechStatus::Ok);
    // A steady clock keeps the 20 second limit independent of changes to the system time. GetEvent
    // is asked every 50 ms, and the first event ends the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<SpeechEvent> event = context->GetEvent())
            return event->phrase;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

TEST(SpeechRecognizer, HearsSpokenCommandsThroughTheGrammar)
{
    if (!SpeechRecognizerInstalled())
        GTEST_SKIP() << "the speech recognizer or its English model is not installed";
    // "column one" is checked by its tag, 1001. The second recording has no tag of its own for
    // 205, so its number is parsed from the words heard.
    const std::optional<SpokenPhrase> column = HearPhrase(kAudioFolder / "column-one.wav");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->rule, CommandRule::kInput);
    EXPECT_EQ(column->value, 1001);

    const std::optional<SpokenPhrase> select = HearPhrase(kAudioFolder / "select-205.wav");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->rule, CommandRule::kSelectObject);
    std::string text;
    EXPECT_EQ(CMainFrame::ParseSpokenNumber(select->words, text), 205);
}

TEST(SpeechVoice, TakesTextsToSpeakOneAfterAnotherOrInPlaceOfTheOthers)
{
    // Qt's speech classes need a running application object, so it is made before the voice.
    testing::TestApplication();
    SpeechStatus status = SpeechStatus::Ok;
    const std::unique_ptr<ISpeechVoice> voice = CreateQtVoice(status);
    // Having no voice is accepted if the reason is NoEngine; another status is recorded as a
    // failure before the skip.
    if (!voice) {
        EXPECT_EQ(status, SpeechStatus::NoEngine);
        GTEST_SKIP() << "no text-to-speech voice is installed";
    }
    // The results tell that a text was taken, not that it was heard. The last call passes true to
    // replace the texts still waiting.
    EXPECT_TRUE(voice->Speak("Column one", false));
    EXPECT_TRUE(voice->Speak("Zoom in", false));
    EXPECT_TRUE(voice->Speak("Zoom out", true));
}

} // namespace
} // namespace corvantia
