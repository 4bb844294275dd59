#pragma once

#include "document/DocumentObserver.h"

namespace corvantia {

class CDesignDocuments;

/// Something beside the views that follows the active design window: it observes that design's document and
/// lets go of it when it closes or another becomes active.
class CActiveDesignObserver : public CDocumentObserver {
public:
    explicit CActiveDesignObserver(CDesignDocuments& documents) : m_documents(documents) { }
    ~CActiveDesignObserver() override;
    CActiveDesignObserver(const CActiveDesignObserver&) = delete;
    CActiveDesignObserver& operator=(const CActiveDesignObserver&) = delete;

protected:
    /// Observes the active design's document instead of the one before; answers it, or null without one.
    COru4Doc* FollowActiveDesign();
    COru4Doc* Observed() const { return m_observed; }

private:
    void Observe(COru4Doc* document);
    bool IsOpen(const COru4Doc* document) const;

    CDesignDocuments& m_documents;
    COru4Doc* m_observed = nullptr;
};

} // namespace corvantia
