/*
 * Passes point-editing requests on to the outline's editor, m_pPointEditor, which may be null.
 * Without an editor, the value and hook setters drop their argument and the getters give 0 or an
 * empty hook, so nothing set that early is kept for later.
 */
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/editing/OutlineEdit.h"

namespace corvantia {

void COutlines::ClearEditSelection(COutlineDrawParams& params)
{
    if (m_pPointEditor && params.m_pSelection)
        m_pPointEditor->ClearSelectedPoints(*params.m_pSelection);
}

void COutlines::SetEditValue(int value)
{
    if (m_pPointEditor)
        m_pPointEditor->SetValue(value);
}

int COutlines::GetEditValue() const
{
    return m_pPointEditor ? m_pPointEditor->GetValue() : 0;
}

void COutlines::SetEditHandler(EditHook handler)
{
    if (m_pPointEditor)
        m_pPointEditor->SetHandler(std::move(handler));
}

EditHook COutlines::GetEditHandler() const
{
    return m_pPointEditor ? m_pPointEditor->GetHandler() : EditHook();
}

void COutlines::SetEditCallback(EditHook callback)
{
    if (m_pPointEditor)
        m_pPointEditor->SetCallback(std::move(callback));
}

EditHook COutlines::GetEditCallback() const
{
    return m_pPointEditor ? m_pPointEditor->GetCallback() : EditHook();
}

int COutlines::EditHitTest(EditContext& context, const CPoint2D& position, int mode, bool skipHandles)
{
    if (!m_pPointEditor)
        return 0;
    // HitTest writes the point it hit here; this method drops it and returns only the int, while
    // MainPointUnder keeps the point.
    DigitizePoint* found = nullptr;
    return m_pPointEditor->HitTest(context, position, mode, &found, skipHandles);
}

CPoint2D COutlines::ShownPointAt(const DigitizePoint& point) const
{
    return m_pPointEditor ? m_pPointEditor->ShownAt(point) : point.GetPoint();
}

void COutlines::SetLetter(COutlines* letter)
{
    // Stored ahead of the editor check, so the object holds the letter even when there is no
    // editor to tell.
    m_pLetter = letter;
    if (m_pPointEditor)
        m_pPointEditor->SetLetter(letter);
}

int COutlines::SetLocked(int locked)
{
    m_bLocked = locked;
    return locked;
}

} // namespace corvantia
