#pragma once

#include <QString>
#include <optional>

class QWidget;

// The editor's modal dialogs, apart from the window so that tests can answer them.
class EditorDialogs {
public:
    enum class QuitChoice { Save, QuitWithoutSaving, Stay };

    virtual ~EditorDialogs() = default;

    // The typed tip, or nothing on Cancel.
    virtual std::optional<QString> askTip(QWidget* parent);
    // The tip as the user corrected it, starting from its current text; nothing on Cancel.
    virtual std::optional<QString> askEditedTip(QWidget* parent, const QString& current);
    virtual void showAbout(QWidget* parent, const QString& text);
    virtual void showLoadProblem(QWidget* parent, const QString& text);
    // Save, QuitWithoutSaving or Stay.
    virtual QuitChoice askBeforeReplacing(QWidget* parent, const QString& text);
    // QuitWithoutSaving or Stay.
    virtual QuitChoice askAfterFailedSave(QWidget* parent, const QString& text);
};
