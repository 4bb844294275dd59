/*
 * Translates between Qt keys and Win32 virtual-key codes, and names a virtual key. Runs of
 * consecutive codes (digits, letters, function keys, keypad digits) are mapped by arithmetic, the
 * rest by searching two tables of pairs that serve both directions. The way back loses whether the
 * key was on the keypad, because Qt tells that by a modifier and not by the key.
 */
#include "app/ui/VirtualKeys.h"

#include <QKeySequence>

#include <array>

namespace corvantia {

namespace {

struct KeyPair {
    unsigned short virtualKey;
    int qtKey;
};

// Each code and each Qt key occurs once here, so a search in either direction has at most one
// result.
constexpr std::array kNamedKeys = {
    KeyPair{VK_BACK, Qt::Key_Backspace},
    KeyPair{VK_TAB, Qt::Key_Tab},
    KeyPair{VK_RETURN, Qt::Key_Return},
    KeyPair{VK_SHIFT, Qt::Key_Shift},
    KeyPair{VK_CONTROL, Qt::Key_Control},
    KeyPair{VK_MENU, Qt::Key_Alt},
    KeyPair{VK_PAUSE, Qt::Key_Pause},
    KeyPair{VK_CAPITAL, Qt::Key_CapsLock},
    KeyPair{VK_ESCAPE, Qt::Key_Escape},
    KeyPair{VK_SPACE, Qt::Key_Space},
    KeyPair{VK_PRIOR, Qt::Key_PageUp},
    KeyPair{VK_NEXT, Qt::Key_PageDown},
    KeyPair{VK_END, Qt::Key_End},
    KeyPair{VK_HOME, Qt::Key_Home},
    KeyPair{VK_LEFT, Qt::Key_Left},
    KeyPair{VK_UP, Qt::Key_Up},
    KeyPair{VK_RIGHT, Qt::Key_Right},
    KeyPair{VK_DOWN, Qt::Key_Down},
    KeyPair{VK_INSERT, Qt::Key_Insert},
    KeyPair{VK_DELETE, Qt::Key_Delete},
    KeyPair{VK_NUMLOCK, Qt::Key_NumLock},
    KeyPair{VK_SCROLL, Qt::Key_ScrollLock},
    KeyPair{VK_OEM_1, Qt::Key_Semicolon},
    KeyPair{VK_OEM_PLUS, Qt::Key_Equal},
    KeyPair{VK_OEM_COMMA, Qt::Key_Comma},
    KeyPair{VK_OEM_MINUS, Qt::Key_Minus},
    KeyPair{VK_OEM_PERIOD, Qt::Key_Period},
    KeyPair{VK_OEM_2, Qt::Key_Slash},
    KeyPair{VK_OEM_3, Qt::Key_QuoteLeft},
    KeyPair{VK_OEM_4, Qt::Key_BracketLeft},
    KeyPair{VK_OEM_5, Qt::Key_Backslash},
    KeyPair{VK_OEM_6, Qt::Key_BracketRight},
    KeyPair{VK_OEM_7, Qt::Key_Apostrophe},
};

// Kept apart from kNamedKeys because Key_Minus, Key_Period and Key_Slash occur in both with
// different codes.
constexpr std::array kKeypadKeys = {
    KeyPair{VK_MULTIPLY, Qt::Key_Asterisk},
    KeyPair{VK_ADD, Qt::Key_Plus},
    KeyPair{VK_SUBTRACT, Qt::Key_Minus},
    KeyPair{VK_DECIMAL, Qt::Key_Period},
    KeyPair{VK_DIVIDE, Qt::Key_Slash},
};

} // namespace

unsigned short VirtualKeyFromQtKey(int qtKey, bool keypad)
{
    // Tried first, since Qt reports the same key for both places: Key_5 gives 101 on the keypad
    // and 53 elsewhere. A keypad key not matched here, such as Home, goes on to the general rules.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<unsigned short>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        for (const KeyPair& pair : kKeypadKeys)
            if (pair.qtKey == qtKey)
                return pair.virtualKey;
    }
    // Qt and Win32 both use the ASCII codes for these.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<unsigned short>(qtKey);
    // F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<unsigned short>(VK_F1 + (qtKey - Qt::Key_F1));
    // Shares its code with Key_Return, so the way back answers Key_Return.
    if (qtKey == Qt::Key_Enter)
        return VK_RETURN;
    for (const KeyPair& pair : kNamedKeys)
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    return 0;
}

int QtKeyFromVirtualKey(unsigned short virtualKey)
{
    if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z'))
        return virtualKey;
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    if (virtualKey >= VK_NUMPAD0 && virtualKey < VK_NUMPAD0 + 10)
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    for (const KeyPair& pair : kKeypadKeys)
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    for (const KeyPair& pair : kNamedKeys)
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    return 0;
}

std::string VirtualKeyName(unsigned short virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT:
        return "Shift";
    case VK_CONTROL:
        return "Ctrl";
    case VK_MENU:
        return "Alt";
    default:
        break;
    }
    // Must come before the Qt lookup, which would turn 101 into a plain "5" instead of "Num 5".
    if (virtualKey >= VK_NUMPAD0 && virtualKey < VK_NUMPAD0 + 10)
        return "Num " + std::to_string(virtualKey - VK_NUMPAD0);
    const int qtKey = QtKeyFromVirtualKey(virtualKey);
    // A code without a Qt key still gets a distinct name: 255 gives "#255".
    if (qtKey == 0)
        return "#" + std::to_string(virtualKey);
    return QKeySequence(qtKey).toString(QKeySequence::PortableText).toStdString();
}

} // namespace corvantia
