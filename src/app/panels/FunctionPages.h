#pragma once

#include "app/panels/DynTreePageBase.h"

namespace corvantia {

/// A page of one value of a machine function, or of none: each page is a row table that its constructor picks.
class CFunctionTreeProp : public CDynTreePageBase {
protected:
    explicit CFunctionTreeProp(const char* treePath, QWidget* parent);
};

/// The width of a borer.
class CBorerTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Borer";
    explicit CBorerTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The count of a stop, a plain whole number.
class CStopTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Stop";
    explicit CStopTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The machine speed of a speed function.
class CSpeedTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Speed";
    explicit CSpeedTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The value of a thread feed function.
class CThreadFeedTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Thread Feed";
    explicit CThreadFeedTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The function and value of a pragma.
class CPragmaTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Pragma";
    explicit CPragmaTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// The argument and the text of a comment.
class CCommentTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Comment";
    explicit CCommentTreeProp(QWidget* parent = nullptr);
    void BuildControls() override;
};

/// A page without rows.
class CBlankTreeProp : public CFunctionTreeProp {
public:
    static constexpr const char* kTreePath = "Blank";
    explicit CBlankTreeProp(QWidget* parent = nullptr);
};

} // namespace corvantia
