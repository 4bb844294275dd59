/*
 * Exports two C functions that gather design bytes in a send list, run the write dialog over it
 * and answer 1 for accepted, 2 otherwise. The suffix gives the group mark and moves on only after
 * acceptance.
 */
#include "sewing/media/KavoMediaA.h"
#include "sewing/media/write/DirectWriteDialog.h"

#include <QWidget>

using namespace corvantia::sewing;

namespace {

int RunWriteDialog(SendList list, const std::string& name, void* window)
{
    CDirectWriteDlg dialog(std::move(list), name, static_cast<QWidget*>(window));
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

} // namespace

extern "C" int DirectWrite(const uint8_t* jef, int32_t jefLength, const char* name, uint8_t* suffix, void* window)
{
    // A null suffix or one outside '1' to '9' starts at '1'.
    const std::uint8_t mark = suffix && *suffix >= '1' && *suffix <= '9' ? *suffix : '1';
    const std::string designName = JefDesignName(name);
    SendList list(mark);
    if (jef && jefLength > 0)
        list.AddSplitDesign(jef, jefLength, designName);
    // Asked before the list is moved into the dialog.
    const std::uint8_t next = list.NextGroupMark();
    const int result = RunWriteDialog(std::move(list), designName, window);
    if (result == 1 && suffix)
        *suffix = next;
    return result;
}

extern "C" int DirectFilesWrite(
    const uint8_t* jefs, const int32_t* lengths, const char* name, uint8_t* suffix, void* window)
{
    const std::uint8_t mark = suffix && *suffix >= 'a' && *suffix <= 'z' ? *suffix : 'a';
    const std::string designName = JefDesignName(name);
    SendList list(mark);
    const std::uint8_t* at = jefs;
    // The designs lie back to back and a length below 1 ends them: 100, 50, 0 gives designs at
    // offsets 0 and 100.
    for (int i = 0; jefs && lengths && lengths[i] >= 1; ++i) {
        list.AddDesign(at, lengths[i], designName, mark, i + 1);
        at += lengths[i];
    }
    const int result = RunWriteDialog(std::move(list), designName, window);
    if (result == 1 && suffix)
        *suffix = mark == 'z' ? 'a' : static_cast<std::uint8_t>(mark + 1);
    return result;
}
