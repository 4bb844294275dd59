#pragma once

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

namespace corvantia::testing {

/// Sets an environment variable (or removes it, for no value) for a scope and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedVariable() { Set(m_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

    const char* m_name;
    std::optional<std::string> m_old;
};

/// Makes a named locale the process's C and C++ locale for a scope, as a program does that follows the user's
/// locale; `Active` is false, changing nothing, when the locale is not installed.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name)
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_oldC = old ? old : "C";
        if (!std::setlocale(LC_ALL, name))
            return;
        try {
            m_oldCpp = std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            m_oldCpp = std::locale::global(std::locale::classic());
        }
        m_active = true;
    }
    ~ScopedLocale()
    {
        if (!m_active)
            return;
        std::locale::global(m_oldCpp);
        std::setlocale(LC_ALL, m_oldC.c_str());
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Active() const { return m_active; }

private:
    std::string m_oldC;
    std::locale m_oldCpp;
    bool m_active = false;
};

/// The comma-decimal locale that tests of file numbers run under (installed by scripts/setup).
inline constexpr const char* kCommaDecimalLocale = "de_DE.UTF-8";

} // namespace corvantia::testing
