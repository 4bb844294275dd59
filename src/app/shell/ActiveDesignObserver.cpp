/*
 * Keeps one observer registered with the active design's document and moves it when
 * FollowActiveDesign finds another design active. The observed document is not owned and may be
 * gone, so it is looked up among the open ones before it is touched.
 */
#include "app/shell/ActiveDesignObserver.h"

#include "app/shell/OpenDesigns.h"
#include "document/Oru4Doc.h"

namespace corvantia {

CActiveDesignObserver::~CActiveDesignObserver()
{
    Observe(nullptr);
}

// Compares addresses without reading through the pointer, so a closed document can be asked about.
bool CActiveDesignObserver::IsOpen(const COru4Doc* document) const
{
    for (CShellDocument* open : m_documents.Documents())
        if (auto* design = dynamic_cast<CDesignDocument*>(open); design && &design->Document() == document)
            return true;
    return false;
}

void CActiveDesignObserver::Observe(COru4Doc* document)
{
    if (document == m_observed)
        return;
    if (m_observed && IsOpen(m_observed))
        m_observed->RemoveObserver(this);
    m_observed = document;
    if (m_observed)
        m_observed->AddObserver(this);
}

COru4Doc* CActiveDesignObserver::FollowActiveDesign()
{
    // A design that was closed must not be touched again.
    if (m_observed && !IsOpen(m_observed))
        m_observed = nullptr;
    CDesignDocument* active = m_documents.ActiveDesign();
    Observe(active ? &active->Document() : nullptr);
    return m_observed;
}

} // namespace corvantia
