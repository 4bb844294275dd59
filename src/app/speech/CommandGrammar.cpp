/*
 * Reads a grammar of spoken commands in JSGF notation, keeps it as trees of expansions, and
 * matches spoken words against the rules that are switched on. Load drives the lexer and the
 * parser, stores each rule under its name and gives a number to public rules named like c1000.
 * SetRuleActive then chooses among those numbers, and the active set steers both
 * ActiveGrammarText, which writes a grammar for a recogniser, and Match, which walks the trees
 * itself. Loading clears the active set, so rules have to be activated again after each Load.
 */
#include "app/speech/CommandGrammar.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <functional>
#include <utility>

namespace corvantia {

namespace {

/// The prefix of the names of the top-level rules: `<c1000>` is rule 1000.
constexpr std::string_view kTopLevelPrefix = "c";
/// The name of the one public rule of the grammar handed to a recogniser.
constexpr std::string_view kCommandRule = "command";
/// Rule references nest no deeper than this while words are matched, so a grammar that refers to itself ends.
constexpr int kMaxReferenceDepth = 64;

// Grammar words and spoken words both pass through here, which makes matching blind to case. The
// lambda takes an unsigned char because std::tolower is undefined for negative values.
std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool IsWordChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to words, so letters that UTF-8 encodes in several bytes are not
    // torn apart. The point lets "1.5" stay one word.
    return std::isalnum(u) || c == '\'' || c == '-' || c == '_' || c == '.' || u >= 0x80;
}

enum class TokenKind { Word, RuleName, Tag, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::size_t offset = 0;
};

/// Splits the grammar's text into words, rule names, tags and the symbols of its syntax, without comments.
class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) { }

    // False means a lexical error with its text in error. The end of the input is no error: it
    // gives true and a token of kind End, and does so again on further calls.
    bool Next(Token& token, std::string& error)
    {
        SkipBlanksAndComments();
        // The offset is taken after the blanks, so it marks the token's own first character. Load
        // relies on this to cut out a rule's source.
        token = Token{TokenKind::End, {}, m_pos};
        if (m_pos >= m_text.size())
            return true;
        const char c = m_text[m_pos];
        if (c == '<')
            return Delimited(token, TokenKind::RuleName, '>', error);
        if (c == '{')
            return Delimited(token, TokenKind::Tag, '}', error);
        if (c == '"')
            return Delimited(token, TokenKind::Word, '"', error);
        if (std::string_view("=;|()[]*+").find(c) != std::string_view::npos) {
            token.kind = TokenKind::Symbol;
            token.text = std::string(1, c);
            ++m_pos;
            return true;
        }
        if (!IsWordChar(c)) {
            error = "unexpected character '" + std::string(1, c) + "'";
            return false;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsWordChar(m_text[m_pos]))
            ++m_pos;
        token.kind = TokenKind::Word;
        token.text = std::string(m_text.substr(start, m_pos - start));
        return true;
    }

    // The place just behind the last token read, before any blanks that follow it.
    std::size_t Position() const { return m_pos; }

private:
    void SkipBlanksAndComments()
    {
        // Blanks and comments can alternate, so the loop goes on until neither is found. A line
        // comment stops at its newline, which the next round skips as a blank; a block comment
        // without an end swallows the rest of the text.
        for (;;) {
            while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            if (m_text.substr(m_pos, 2) == "//") {
                const std::size_t end = m_text.find('\n', m_pos);
                m_pos = end == std::string_view::npos ? m_text.size() : end;
            } else if (m_text.substr(m_pos, 2) == "/*") {
                const std::size_t end = m_text.find("*/", m_pos + 2);
                m_pos = end == std::string_view::npos ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    bool Delimited(Token& token, TokenKind kind, char close, std::string& error)
    {
        // The text runs to the next closing character, across line ends if need be, and there is
        // no escape for that character. The delimiters themselves are left out of the token.
        const std::size_t end = m_text.find(close, m_pos + 1);
        if (end == std::string_view::npos) {
            error = "unclosed '" + std::string(1, m_text[m_pos]) + "'";
            return false;
        }
        token.kind = kind;
        token.text = std::string(m_text.substr(m_pos + 1, end - m_pos - 1));
        m_pos = end + 1;
        return true;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

// A node of a rule's tree. Words and references use the text and have no items, while the other
// kinds keep their parts in items. The parser fills nodes by position, as in {kind, text, items,
// tag, repeated, leastRepeats}, so reordering the fields would change what those initialisers
// mean.
struct CommandGrammar::Expansion {
    enum class Kind { Word, Reference, Sequence, Alternatives, Optional };
    Kind kind = Kind::Sequence;
    /// The word (lowered) or the name of the rule referred to.
    std::string text;
    std::vector<Expansion> items;
    // The number from a "{7}" behind the item; it goes to every match that passes through this
    // node without having a tag yet.
    std::optional<int> tag;
    /// `*` (at least 0) and `+` (at least 1) repeat an item.
    bool repeated = false;
    // Has a meaning only while repeated is set.
    int leastRepeats = 1;
};

struct CommandGrammar::Rule {
    Expansion body;
    /// The rule's text between "=" and ";", handed on to recognisers unchanged.
    std::string source;
};

namespace {

using Expansion = CommandGrammar::Expansion;

/// A recursive-descent reader of a rule's expansion.
class ExpansionParser {
public:
    // The parser shares the token with Load. On entry it is the first token of the expansion, and
    // after success it is the first one that does not belong to it, which is how Load can check
    // for the ';'.
    ExpansionParser(Lexer& lexer, Token& current, std::string& error) : m_lexer(lexer), m_token(current), m_error(error)
    {
    }

    // "|" binds more loosely than a row of words, so "open | close file" offers "open" or "close
    // file". A single alternative is passed up without a node around it.
    bool Alternatives(Expansion& out)
    {
        Expansion first;
        if (!Sequence(first))
            return false;
        if (!IsSymbol("|")) {
            out = std::move(first);
            return true;
        }
        out = Expansion{Expansion::Kind::Alternatives, {}, {}, {}, false, 1};
        out.items.push_back(std::move(first));
        while (IsSymbol("|")) {
            if (!Advance())
                return false;
            Expansion next;
            if (!Sequence(next))
                return false;
            out.items.push_back(std::move(next));
        }
        return true;
    }

private:
    bool IsSymbol(const char* symbol) const { return m_token.kind == TokenKind::Symbol && m_token.text == symbol; }
    bool Advance() { return m_lexer.Next(m_token, m_error); }
    bool StartsItem() const
    {
        return m_token.kind == TokenKind::Word || m_token.kind == TokenKind::RuleName || IsSymbol("(") || IsSymbol("[");
    }

    bool Sequence(Expansion& out)
    {
        out = Expansion{Expansion::Kind::Sequence, {}, {}, {}, false, 1};
        // Catches empty alternatives such as the one in "open | ;" as well as empty brackets.
        if (!StartsItem()) {
            m_error = "an alternative without words";
            return false;
        }
        while (StartsItem()) {
            Expansion item;
            if (!Item(item))
                return false;
            out.items.push_back(std::move(item));
        }
        // A sequence of one item is replaced by the item. It is moved to a local first, because it
        // lives inside out.items, and assigning it straight to out would overwrite the vector that
        // holds it.
        if (out.items.size() == 1 && !out.tag) {
            Expansion only = std::move(out.items.front());
            out = std::move(only);
        }
        return true;
    }

    bool Item(Expansion& out)
    {
        if (!Primary(out))
            return false;
        if (IsSymbol("*") || IsSymbol("+")) {
            // The repeated item gets a node around it, so a tag that follows belongs to the whole
            // repetition: "<digit>+ {5}" puts 5 on the outer node. Only one sign is taken for an
            // item.
            Expansion repeated{Expansion::Kind::Sequence, {}, {}, {}, true, IsSymbol("*") ? 0 : 1};
            repeated.items.push_back(std::move(out));
            out = std::move(repeated);
            if (!Advance())
                return false;
        }
        while (m_token.kind == TokenKind::Tag) {
            int value = 0;
            const std::string& text = m_token.text;
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A tag counts only if its whole text is a number, and only the first such tag is
            // kept: "{7}{8}" gives 7, while "{open}" and "{ 7 }" are passed over without an error.
            // The text is a reference into the current token, so it has to be used before Advance
            // replaces that token.
            if (failure == std::errc() && end == text.data() + text.size() && !out.tag)
                out.tag = value;
            if (!Advance())
                return false;
        }
        return true;
    }

    bool Primary(Expansion& out)
    {
        if (m_token.kind == TokenKind::Word) {
            out = Expansion{Expansion::Kind::Word, Lowered(m_token.text), {}, {}, false, 1};
            return Advance();
        }
        if (m_token.kind == TokenKind::RuleName) {
            out = Expansion{Expansion::Kind::Reference, m_token.text, {}, {}, false, 1};
            return Advance();
        }
        // Item is called only where StartsItem holds, so what is neither a word nor a rule name
        // must be "(" or "[" here.
        const bool optional = IsSymbol("[");
        const char* close = optional ? "]" : ")";
        if (!Advance())
            return false;
        Expansion inner;
        if (!Alternatives(inner))
            return false;
        if (!IsSymbol(close)) {
            m_error = std::string("expected '") + close + "'";
            return false;
        }
        if (optional) {
            out = Expansion{Expansion::Kind::Optional, {}, {}, {}, false, 1};
            out.items.push_back(std::move(inner));
        } else {
            // The group keeps a node of its own, so a tag behind ")" does not meet one from
            // inside. "(open {1}) {2}" holds both, and matching yields 1, the tag met first.
            out = Expansion{Expansion::Kind::Sequence, {}, {}, {}, false, 1};
            out.items.push_back(std::move(inner));
        }
        return Advance();
    }

    Lexer& m_lexer;
    Token& m_token;
    std::string& m_error;
};

/// A place reached in the words, with the first tag met on the way there.
struct MatchState {
    std::size_t position = 0;
    std::optional<int> tag;

    // Orders by place and then by tag, with a missing tag counted as -1, so an untagged state
    // comes before those tagged 0 or higher. The set drops states that are equal in both, which
    // keeps ambiguous grammars from multiplying the work.
    bool operator<(const MatchState& other) const
    {
        return std::pair(position, tag.value_or(-1)) < std::pair(other.position, other.tag.value_or(-1));
    }
};

using MatchStates = std::set<MatchState>;

// Looks only within one rule's tree and does not follow the names it finds, so rules that refer to
// each other cannot make it run on.
void CollectReferences(const Expansion& expansion, std::set<std::string>& names)
{
    if (expansion.kind == Expansion::Kind::Reference)
        names.insert(expansion.text);
    for (const Expansion& item : expansion.items)
        CollectReferences(item, names);
}

} // namespace

// Copies of a grammar share their Rule objects through shared pointers. Load empties its own map
// and makes new rules instead of altering old ones, so a copy keeps the grammar it was taken with.
CommandGrammar::CommandGrammar() = default;
CommandGrammar::~CommandGrammar() = default;
CommandGrammar::CommandGrammar(const CommandGrammar&) = default;
CommandGrammar& CommandGrammar::operator=(const CommandGrammar&) = default;
CommandGrammar::CommandGrammar(CommandGrammar&&) noexcept = default;
CommandGrammar& CommandGrammar::operator=(CommandGrammar&&) noexcept = default;

bool CommandGrammar::Load(std::string_view text, std::string& error)
{
    // The old grammar is gone from here on, whatever the result. A failed Load does not bring it
    // back.
    m_rules.clear();
    m_topLevel.clear();
    m_active.clear();
    m_name = "commands";

    // The header line "#JSGF V1.0 ...;" comes first.
    std::size_t start = 0;
    if (text.substr(0, 5) == "#JSGF") {
        const std::size_t end = text.find(';');
        if (end == std::string_view::npos) {
            error = "the header has no ';'";
            return false;
        }
        start = end + 1;
    }
    const std::string_view body = text.substr(start);
    Lexer lexer(body);
    Token token;
    if (!lexer.Next(token, error))
        return false;
    while (token.kind != TokenKind::End) {
        if (token.kind == TokenKind::Word && (token.text == "grammar" || token.text == "import")) {
            const bool isImport = token.text == "import";
            if (!lexer.Next(token, error))
                return false;
            if (isImport) {
                error = "imports are not supported";
                return false;
            }
            if (token.kind != TokenKind::Word) {
                error = "the grammar has no name";
                return false;
            }
            m_name = token.text;
            if (!lexer.Next(token, error))
                return false;
            if (token.kind != TokenKind::Symbol || token.text != ";") {
                error = "expected ';' after the grammar's name";
                return false;
            }
            if (!lexer.Next(token, error))
                return false;
            continue;
        }
        bool isPublic = false;
        if (token.kind == TokenKind::Word && token.text == "public") {
            isPublic = true;
            if (!lexer.Next(token, error))
                return false;
        }
        if (token.kind != TokenKind::RuleName) {
            // The lexer counts from behind the header, so the header's length is added to give an
            // offset in the caller's text.
            error = "expected a rule name near offset " + std::to_string(start + token.offset);
            return false;
        }
        const std::string name = token.text;
        if (!lexer.Next(token, error))
            return false;
        if (token.kind != TokenKind::Symbol || token.text != "=") {
            error = "expected '=' after <" + name + ">";
            return false;
        }
        // Must be taken after "=" was read and before the next token is fetched. In "<c5> = open;"
        // it is 6 and the ";" stands at 11, so the source is " open" with its leading blank.
        const std::size_t sourceStart = lexer.Position();
        if (!lexer.Next(token, error))
            return false;
        auto rule = std::make_shared<Rule>();
        ExpansionParser parser(lexer, token, error);
        if (!parser.Alternatives(rule->body)) {
            error = "<" + name + ">: " + error;
            return false;
        }
        if (token.kind != TokenKind::Symbol || token.text != ";") {
            error = "expected ';' after <" + name + ">";
            return false;
        }
        rule->source = std::string(body.substr(sourceStart, token.offset - sourceStart));
        if (m_rules.count(name)) {
            error = "<" + name + "> is defined twice";
            return false;
        }
        // Everything after the prefix must be digits: public <c1000> becomes number 1000, whereas
        // <cancel> stays an ordinary rule that others may refer to but that cannot be activated.
        if (isPublic && name.rfind(kTopLevelPrefix, 0) == 0) {
            int number = 0;
            const char* first = name.data() + kTopLevelPrefix.size();
            const char* last = name.data() + name.size();
            const auto [end, failure] = std::from_chars(first, last, number);
            if (failure == std::errc() && end == last && first != last)
                m_topLevel[number] = name;
        }
        m_rules[name] = std::move(rule);
        if (!lexer.Next(token, error))
            return false;
    }
    // References are checked only once all rules are read, so a rule may use another that is
    // defined further down.
    for (const auto& [name, rule] : m_rules) {
        std::set<std::string> references;
        CollectReferences(rule->body, references);
        for (const std::string& reference : references)
            if (!m_rules.count(reference)) {
                error = "<" + name + "> refers to <" + reference + ">, which is not defined";
                return false;
            }
    }
    if (m_topLevel.empty()) {
        error = "the grammar has no numbered public rule";
        return false;
    }
    return true;
}

bool CommandGrammar::HasRule(int rule) const
{
    return m_topLevel.count(rule) != 0;
}

std::vector<int> CommandGrammar::Rules() const
{
    std::vector<int> rules;
    for (const auto& entry : m_topLevel)
        rules.push_back(entry.first);
    return rules;
}

bool CommandGrammar::SetRuleActive(int rule, bool active)
{
    // Keeps every active number among the top-level rules, which is what lets ActiveGrammarText
    // and Match use at() without a check.
    if (!HasRule(rule))
        return false;
    if (active)
        m_active.insert(rule);
    else
        m_active.erase(rule);
    return true;
}

void CommandGrammar::DeactivateAll()
{
    m_active.clear();
}

bool CommandGrammar::IsRuleActive(int rule) const
{
    return m_active.count(rule) != 0;
}

const CommandGrammar::Rule* CommandGrammar::FindRule(const std::string& name) const
{
    const auto found = m_rules.find(name);
    return found == m_rules.end() ? nullptr : found->second.get();
}

std::string CommandGrammar::ActiveGrammarText() const
{
    // With no active rule there is nothing to offer, and a public rule without alternatives would
    // not be valid grammar, so the text stays empty.
    if (m_active.empty())
        return {};
    std::string text = "#JSGF V1.0;\ngrammar " + m_name + ";\npublic <" + std::string(kCommandRule) + "> =";
    bool first = true;
    for (const int rule : m_active) {
        // With rules 1000 and 1001 active the line reads "public <command> = <c1000> | <c1001>;".
        text += first ? " <" : " | <";
        text += m_topLevel.at(rule) + ">";
        first = false;
    }
    text += ";\n";
    // Every rule goes along as a private one, so that the recogniser's only public rule is the command.
    for (const auto& [name, rule] : m_rules)
        text += "<" + name + "> =" + rule->source + ";\n";
    return text;
}

namespace {

// Follows all readings of the words at once: each step takes the set of places reached so far and
// returns the set reached after one more expansion, so no backtracking is needed. The words are
// held by reference and must outlive the matcher.
class Matcher {
public:
    using RuleLookup = std::function<const Expansion*(const std::string&)>;

    Matcher(const std::vector<std::string>& words, RuleLookup lookup) : m_words(words), m_lookup(std::move(lookup)) { }

    MatchStates Run(const Expansion& expansion, const MatchStates& from, int depth) const
    {
        MatchStates reached = expansion.repeated ? Repeat(expansion, from, depth) : Once(expansion, from, depth);
        if (!expansion.tag)
            return reached;
        MatchStates tagged;
        for (MatchState state : reached) {
            // A tag met earlier is kept, so for "open {1} file {2}" the result is 1.
            if (!state.tag)
                state.tag = expansion.tag;
            tagged.insert(state);
        }
        return tagged;
    }

private:
    MatchStates Once(const Expansion& expansion, const MatchStates& from, int depth) const
    {
        switch (expansion.kind) {
        case Expansion::Kind::Word: {
            MatchStates reached;
            // A state that does not find its word here is left out of the result, which is how a
            // wrong reading dies.
            for (const MatchState& state : from)
                if (state.position < m_words.size() && m_words[state.position] == expansion.text)
                    reached.insert(MatchState{state.position + 1, state.tag});
            return reached;
        }
        case Expansion::Kind::Reference: {
            // Only references add to the depth. Beyond the limit a reference matches nothing, so a
            // rule that begins with itself ends there instead of exhausting the stack.
            const Expansion* rule = depth < kMaxReferenceDepth ? m_lookup(expansion.text) : nullptr;
            return rule ? Run(*rule, from, depth + 1) : MatchStates{};
        }
        case Expansion::Kind::Optional: {
            MatchStates reached = Items(expansion, from, depth);
            // The starting places stay in the result beside the new ones, for the reading in which
            // the optional part was not spoken.
            reached.insert(from.begin(), from.end());
            return reached;
        }
        case Expansion::Kind::Alternatives: {
            MatchStates reached;
            for (const Expansion& item : expansion.items) {
                const MatchStates each = Run(item, from, depth);
                reached.insert(each.begin(), each.end());
            }
            return reached;
        }
        case Expansion::Kind::Sequence:
            return Items(expansion, from, depth);
        }
        return {};
    }

    MatchStates Items(const Expansion& expansion, const MatchStates& from, int depth) const
    {
        // Each item starts from the places where the one before it ended, and an empty set ends
        // the walk early.
        MatchStates states = from;
        for (const Expansion& item : expansion.items) {
            states = Run(item, states, depth);
            if (states.empty())
                break;
        }
        return states;
    }

    /// `*` and `+`: the inner expansion as often as it takes words, each round from the places the last reached.
    MatchStates Repeat(const Expansion& expansion, const MatchStates& from, int depth) const
    {
        Expansion inner = expansion;
        // Without this Run would send the copy straight back to Repeat and never end. The tag is
        // removed because Run puts it on the finished result.
        inner.repeated = false;
        inner.tag.reset();
        // For "*" the starting places count as reached with no round at all; for "+" at least one
        // round has to produce them.
        MatchStates reached = expansion.leastRepeats == 0 ? from : MatchStates{};
        MatchStates frontier = from;
        // Only states not seen before enter the next round, so an inner part that takes no words
        // cannot keep the loop alive. For "+" over two matching words, the first round reaches
        // place 1, the second place 2 and the third nothing, which leaves places 1 and 2.
        for (std::size_t round = 0; round <= m_words.size() && !frontier.empty(); ++round) {
            MatchStates next;
            for (const MatchState& state : Run(inner, frontier, depth))
                if (reached.insert(state).second)
                    next.insert(state);
            frontier = std::move(next);
        }
        return reached;
    }

    const std::vector<std::string>& m_words;
    RuleLookup m_lookup;
};

} // namespace

std::optional<SpokenPhrase> CommandGrammar::Match(const std::vector<std::string>& words) const
{
    std::vector<std::string> lowered;
    lowered.reserve(words.size());
    for (const std::string& word : words)
        lowered.push_back(Lowered(word));
    const Matcher matcher(lowered, [this](const std::string& name) -> const Expansion* {
        const Rule* rule = FindRule(name);
        return rule ? &rule->body : nullptr;
    });
    for (const int number : m_active) {
        // Never null here: each active number is a top-level one, and Load stores the rule itself
        // right after its number.
        const Rule* rule = FindRule(m_topLevel.at(number));
        const MatchStates reached = matcher.Run(rule->body, {MatchState{0, std::nullopt}}, 0);
        // Only a state behind the last word counts, so a phrase with words left over is no match.
        // If several readings end there, the set's order decides: an untagged one, reported as tag
        // 0, goes before those with tags of 0 and up, and lower tags go before higher ones.
        for (const MatchState& state : reached)
            if (state.position == lowered.size())
                return SpokenPhrase{number, state.tag.value_or(0), lowered};
    }
    return std::nullopt;
}

std::vector<std::string> SplitSpokenWords(std::string_view hypothesis)
{
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < hypothesis.size()) {
        while (pos < hypothesis.size() && std::isspace(static_cast<unsigned char>(hypothesis[pos])))
            ++pos;
        const std::size_t start = pos;
        while (pos < hypothesis.size() && !std::isspace(static_cast<unsigned char>(hypothesis[pos])))
            ++pos;
        // Reached when only blanks were left, so trailing blanks do not add an empty word.
        if (pos == start)
            break;
        std::string word = Lowered(hypothesis.substr(start, pos - start));
        // Cuts off a bracketed ending, such as the number of a pronunciation: "read(2)" becomes
        // "read". A word that begins with the bracket is kept whole, since cutting it would leave
        // nothing.
        if (const std::size_t mark = word.find('('); mark != std::string::npos && mark > 0 && word.back() == ')')
            word.erase(mark);
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace corvantia
