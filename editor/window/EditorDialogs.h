// SPDX-License-Identifier: MIT
#pragma once

#include "QuitChoice.h"
#include "TextTips.h"

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// The editor's modal dialogs, apart from the window so that tests can answer them.
class EditorDialogs {
public:
    using QuitChoice = ::QuitChoice;
    enum class RepeatedChoice { LeaveOut, ImportAll, ImportNothing };

    virtual ~EditorDialogs() = default;

    // The typed tip, starting from the given text (empty at first), or nothing on Cancel.
    virtual std::optional<QString> askTip(QWidget* parent, const QString& typed);
    // The tip as the user corrected it, starting from its current text; nothing on Cancel.
    virtual std::optional<QString> askEditedTip(QWidget* parent, const QString& current);
    // True to store the tip although these characters of it will become "?"; false to
    // go back to the text.
    virtual bool acceptUnstorable(QWidget* parent, const QString& characters);
    // The same for an import: true to bring the tips in with those characters as "?",
    // false to bring nothing in. The question names the file and the tips.
    virtual bool acceptUnstorableImport(QWidget* parent, const QString& question);
    // The question before an import of tips the list holds already: LeaveOut (the
    // default), ImportAll or ImportNothing.
    virtual RepeatedChoice askAboutRepeated(QWidget* parent, const QString& question);
    virtual void showAbout(QWidget* parent, const QString& text);
    // Where the file dialogs open: the folder of the file last imported or exported in
    // this run, at first the user's home.
    QString startFolder() const;
    // A file brought in without the dialog (dropped onto the list): the next dialog
    // opens in its folder too.
    void rememberFolderOf(const QString& path);
    // The text file to bring tips in from; nothing on Cancel.
    virtual std::optional<QString> askImportFile(QWidget* parent);
    struct ExportFile {
        QString path;
        TextTips::Form form;
        TextEncoding::Encoding encoding = TextEncoding::Encoding::Utf8;
    };
    // The file to write the tips to, its form and its encoding; nothing on Cancel. The
    // name offered at first, "porady.txt", follows the form chosen: a fortune file has
    // no extension.
    virtual std::optional<ExportFile> askExportFile(QWidget* parent);
    // True to write the tips one a line although their line breaks become spaces; false
    // to go back.
    virtual bool acceptLineBreaksAsSpaces(QWidget* parent);
    // A problem the user should know of, with OK.
    virtual void showProblem(QWidget* parent, const QString& text);
    // The start's notice of a list kept in the recovery folder, with the question that
    // offers to import it: true to import it, false for not now.
    virtual bool offerKeptList(QWidget* parent, const QString& text);
    // A notice the window had no room for, whole, with OK.
    virtual void showNotice(QWidget* parent, const QString& text);
    // Before leaving over a file that should not simply be replaced:
    // Save, QuitWithoutSaving or Stay.
    virtual QuitChoice askBeforeReplacing(QWidget* parent, const QString& text);
    // The same while staying (save now): true to replace the file.
    virtual bool askBeforeReplacingNow(QWidget* parent, const QString& text);
    // QuitWithoutSaving or Stay.
    virtual QuitChoice askAfterFailedSave(QWidget* parent, const QString& text);

private:
    // The file the user chose in the dialog, whose folder the next dialog opens in.
    std::optional<QString> chooseFile(QFileDialog& dialog);

    QString m_lastFolder;
};
