#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// One phrase the command grammar matched: the number of its top-level rule, the value of the first tag met
/// along the words (the alternative that was said; 0 when none) and the words themselves.
struct SpokenPhrase {
    int rule = 0;
    int value = 0;
    std::vector<std::string> words;
};

/// The spoken commands in the speech grammar format of the Java Speech API (JSGF): public rules named `<cN>` are
/// the top-level rules with the number N, tags `{N}` on an alternative give the value it stands for, and private
/// rules (such as the number words) may be referred to from any rule. The grammar keeps which top-level rules
/// are active, writes the grammar of the active ones for a recogniser, and finds the rule and value of the words
/// a recogniser heard.
class CommandGrammar {
public:
    CommandGrammar();
    ~CommandGrammar();
    CommandGrammar(const CommandGrammar&);
    CommandGrammar& operator=(const CommandGrammar&);
    CommandGrammar(CommandGrammar&&) noexcept;
    CommandGrammar& operator=(CommandGrammar&&) noexcept;

    /// Reads the grammar's text; false, with the reason in `error`, when it is not well formed or refers to a rule
    /// it does not define. All top-level rules start inactive.
    bool Load(std::string_view text, std::string& error);

    bool HasRule(int rule) const;
    /// The numbers of the top-level rules, in ascending order.
    std::vector<int> Rules() const;
    /// Switches a top-level rule on or off; false for a rule the grammar does not have.
    bool SetRuleActive(int rule, bool active);
    void DeactivateAll();
    bool IsRuleActive(int rule) const;
    const std::set<int>& ActiveRules() const { return m_active; }

    /// A grammar of one public rule, `<command>`, whose alternatives are the active top-level rules, with every
    /// rule they need beside it; empty while no rule is active.
    std::string ActiveGrammarText() const;

    /// The active top-level rule that the words make up, the lowest number first; none when no active rule does.
    std::optional<SpokenPhrase> Match(const std::vector<std::string>& words) const;

    struct Expansion;

private:
    struct Rule;
    const Rule* FindRule(const std::string& name) const;

    /// The rules never change once read, so copies of the grammar share them.
    std::map<std::string, std::shared_ptr<const Rule>> m_rules;
    std::map<int, std::string> m_topLevel;
    std::set<int> m_active;
    std::string m_name;
};

/// The words of a recogniser's answer: split at blanks and lowered, with the alternative-pronunciation marks of
/// the dictionary ("two(2)") taken off.
std::vector<std::string> SplitSpokenWords(std::string_view hypothesis);

} // namespace corvantia
