// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

class QWidget;

// The editor's modal dialogs, apart from the window so that tests can answer them.
class EditorDialogs {
public:
    enum class QuitChoice { Save, QuitWithoutSaving, Stay };

    virtual ~EditorDialogs() = default;

    // The typed tip, starting from the given text (empty at first), or nothing on Cancel.
    virtual std::optional<QString> askTip(QWidget* parent, const QString& typed);
    // The tip as the user corrected it, starting from its current text; nothing on Cancel.
    virtual std::optional<QString> askEditedTip(QWidget* parent, const QString& current);
    // True to store the tip although these characters of it will become "?"; false to
    // go back to the text.
    virtual bool acceptUnstorable(QWidget* parent, const QString& characters);
    virtual void showAbout(QWidget* parent, const QString& text);
    // A problem the user should know of, with OK.
    virtual void showProblem(QWidget* parent, const QString& text);
    // Before leaving over a file that should not simply be replaced:
    // Save, QuitWithoutSaving or Stay.
    virtual QuitChoice askBeforeReplacing(QWidget* parent, const QString& text);
    // The same while staying (save now): true to replace the file.
    virtual bool askBeforeReplacingNow(QWidget* parent, const QString& text);
    // QuitWithoutSaving or Stay.
    virtual QuitChoice askAfterFailedSave(QWidget* parent, const QString& text);
};
