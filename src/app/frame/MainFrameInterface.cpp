/*
 * Holds the one process-wide pointer to the main window's interface and answers option queries
 * from the profile. Nothing is cached, so a changed setting counts from the next call.
 */
#include "app/frame/MainFrameInterface.h"

#include "app/dialogs/VectorOptionsDlgs.h"
#include "platform/startup/FileSettings.h"

#include <cstdint>

namespace corvantia {

namespace {

// Not owned and not locked: the main window must reset it to null before it goes.
CMainFrameInterface* g_mainFrame = nullptr;

} // namespace

CMainFrameInterface* GetMainFrameInterface()
{
    return g_mainFrame;
}

void SetMainFrameInterface(CMainFrameInterface* frame)
{
    g_mainFrame = frame;
}

bool CMainFrameInterface::GetAutoSequence()
{
    // Any nonzero number counts as on, so a stored 2 or -1 reads as true; the other switches
    // follow the same rule.
    return ReadFileSetting(Profile(), FileSettings::kAutoSequence) != 0;
}

bool CMainFrameInterface::GetBreakVectors()
{
    return ReadFileSetting(Profile(), FileSettings::kBreakVectors) != 0;
}

int CMainFrameInterface::GetCurveSmooth()
{
    // A result of 0 does not say whether the setting is unset or holds 0; IsCurveSmoothUnset
    // answers the first question.
    return IsCurveSmoothUnset() ? 0 : ReadFileSetting(Profile(), FileSettings::kCurveSmooth);
}

bool CMainFrameInterface::IsCurveSmoothUnset()
{
    // The default value doubles as the mark for unset, so storing that very number has the same
    // effect as storing nothing.
    return ReadFileSetting(Profile(), FileSettings::kCurveSmooth) == FileSettings::kCurveSmooth.defaultValue;
}

bool CMainFrameInterface::GetAICBClipboard()
{
    return ReadFileSetting(Profile(), FileSettings::kAicbClipboard) != 0;
}

bool CMainFrameInterface::GetEMFClipboard()
{
    return ReadFileSetting(Profile(), FileSettings::kEmfClipboard) != 0;
}

int CMainFrameInterface::GetEPSColorSpace()
{
    // Handed on as stored, without a range check.
    return ReadFileSetting(Profile(), FileSettings::kEpsColorSpace);
}

bool CMainFrameInterface::GetEPSAddEmbroidery()
{
    return ReadFileSetting(Profile(), FileSettings::kEpsAddEmbroidery) != 0;
}

bool CMainFrameInterface::GetAutoEntryExit()
{
    return ReadFileSetting(Profile(), FileSettings::kAutoEntryExit) != 0;
}

bool CMainFrameInterface::GetMinimizeJumps()
{
    return ReadFileSetting(Profile(), FileSettings::kMinimizeJumps) != 0;
}

bool CMainFrameInterface::GetMinimizeColorChanges()
{
    return ReadFileSetting(Profile(), FileSettings::kMinimizeColorChanges) != 0;
}

bool CMainFrameInterface::GetGenerateWalks()
{
    return ReadFileSetting(Profile(), FileSettings::kGenerateWalks) != 0;
}

double CMainFrameInterface::GetGenWalkThreshold()
{
    // The unsigned step must come before the conversion to double, which would otherwise keep a
    // negative number negative. A stored 500 stays 500.
    return static_cast<double>(static_cast<std::uint32_t>(ReadFileSetting(Profile(), FileSettings::kGenWalkThreshold)));
}

bool CMainFrameInterface::GetUseStoredResolution()
{
    return ReadFileSetting(Profile(), FileSettings::kUseStoredResolution) != 0;
}

int CMainFrameInterface::ShowVectorWarning(int& choice)
{
    CVectorWarnDlg dialog(GetMainFrame());
    const int result = dialog.exec();
    // On any other result choice keeps the caller's value, so the caller should look at the result
    // first.
    if (result == QDialog::Accepted)
        choice = dialog.m_choice;
    return result;
}

} // namespace corvantia
