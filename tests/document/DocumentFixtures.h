#pragma once

#include "objects/DesignFixtures.h"
#include "support/FullDisk.h"

#include "artwork/picture/Image.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/host/Prompts.h"
#include "platform/host/WindowlessHost.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace corvantia::testing {

inline void RegisterDocumentFixtures()
{
    RegisterDocumentClasses();
    RegisterFixtures();
}

/// A design with a stitched object, functions, markers, a group and expanded stitches.
inline std::unique_ptr<CDesign> DesignOfEveryKind()
{
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(Stitched(kRed, {{0, 0}, {10, 5}, {20, 0}}));
    // A trim the user put in: an automatic one would go at the document's first update, as nothing here needs it.
    design->AddChild(std::make_unique<CTrim>());
    auto group = std::make_unique<CDesign>();
    group->SetName("Inner");
    group->AddChild(Stitched(kBlue, {{30, 30}, {40, 40}}));
    group->AddChild(std::make_unique<CColorChange>());
    auto speed = std::make_unique<CSpeed>();
    speed->SetSpeed(-7);
    group->AddChild(std::move(speed));
    design->AddChild(std::move(group));
    design->AddChild(std::make_unique<CSequin>(60, 3));
    design->AddChild(std::make_unique<CReturnOrigin>());
    design->AddChild(std::make_unique<CDesignMarker>());
    auto expanded = std::make_unique<CExpStitch>();
    for (int i = 0; i < 40; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 7.25, (i % 3) * 11.5));
    design->AddChild(std::move(expanded));
    design->RepeatParams().mode = RepeatMode::StepAndRepeat;
    design->RepeatParams().columns = 2;
    return design;
}

/// The bytes of everything the document holds, to compare states.
inline std::vector<std::uint8_t> Snapshot(const COru4Doc& document)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const NativeProject& project = document.Project();
        ar << static_cast<std::int32_t>(project.width) << project.note;
        ar.WriteObject(&project.palette);
        for (const auto& design : project.designs)
            ar.WriteObject(design.get());
        for (const auto& picture : project.pictures)
            WritePictureRecord(ar, *picture);
        ar.Flush();
    }
    return file.Detach();
}

/// A windowless host whose configuration, shipped and user folders lie under `root`, current while it lives.
class CurrentHostScope {
public:
    explicit CurrentHostScope(const std::filesystem::path& root)
        : m_host(root / "config", root / "shipped", root / "user")
    {
        SetCurrentHost(&m_host);
    }
    ~CurrentHostScope() { SetCurrentHost(nullptr); }
    CurrentHostScope(const CurrentHostScope&) = delete;
    CurrentHostScope& operator=(const CurrentHostScope&) = delete;

    WindowlessHost& Host() { return m_host; }

private:
    WindowlessHost m_host;
};

/// Answers every question with one answer, as the program's prompts while it lives, and keeps the texts.
class ReplyingPrompts final : public Prompts {
public:
    explicit ReplyingPrompts(PromptAnswer answer) : m_answer(answer) { SetCurrentPrompts(this); }
    ~ReplyingPrompts() override { SetCurrentPrompts(nullptr); }
    PromptAnswer Ask(const PromptMessage& message) override
    {
        questions.push_back(message.text);
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : m_answer;
    }
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }

    std::vector<std::string> questions;

private:
    PromptAnswer m_answer;
};

/// A folder of its own under the test's temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : m_path(
            std::filesystem::temp_directory_path() / ("corvantia-document-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace corvantia::testing
