// SPDX-License-Identifier: MIT
#include "EditorDialogs.h"

#include "PlainMessageBox.h"
#include "RuntimeErrorReport.h"
#include "TipEditDialog.h"
#include "TipText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <limits>

namespace {

// Characters of the add dialog's line: a saying of one sentence fits in it.
constexpr int sentenceColumns = 70;

// The title shared by the question, warning and notice boxes; only the about box uses a title of
// its own.
QString windowTitle()
{
    return QStringLiteral("Zavuvar Tomvir");
}

// A button to offer: its caption, the role QMessageBox uses to place it, and the value returned
// when it is clicked.
template <class Result> struct Choice {
    QString caption;
    QMessageBox::ButtonRole role;
    Result result;
};

// The last choice is the default; closing the box picks the fallback.
template <class Result>
Result ask(QWidget* parent, const QString& text, std::initializer_list<Choice<Result>> choices,
           Result fallback)
{
    // NoButton leaves the box empty, so the only buttons are the choices added below, in the order
    // given.
    PlainMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, parent);
    QList<QPair<QAbstractButton*, Result>> buttons;
    for (const Choice<Result>& choice : choices)
        buttons.append({box.addButton(choice.caption, choice.role), choice.result});
    // addButton with a caption creates a QPushButton, so the cast holds. choices must not be
    // empty, or last() has nothing to return.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.last().first));
    box.exec();
    // The clicked button is matched back to its choice by pointer, which is why each button is
    // kept paired with its result.
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    // A box closed without any of the added buttons leaves no match, so the caller's fallback
    // decides the outcome.
    return fallback;
}

std::optional<QString> askText(QWidget* parent, const QString& title, const QString& current)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("Wpisz tutaj text Tomvir"));
    // The line edit is looked up among the dialog's children after TextInput mode is set. If none
    // is found, the dialog keeps its default length limit and width.
    if (auto* line = dialog.findChild<QLineEdit*>()) {
        // A line cut at its default length would cut a long tip, opened or pasted.
        line->setMaxLength(std::numeric_limits<int>::max());
        // A sentence in sight at any font size: one that scrolls away while it is typed
        // cannot be read over.
        line->setMinimumWidth(line->fontMetrics().averageCharWidth() * sentenceColumns);
    }
    // The starting text is set after the limit is raised, so a long current text is not cut when
    // it is put in.
    dialog.setTextValue(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

using QuitChoice = EditorDialogs::QuitChoice;

// Ties a name filter shown in the export dialog to the file form and encoding used when that
// filter is chosen.
struct ExportForm {
    QString filter;
    TextTips::Form form;
    TextEncoding::Encoding encoding;
};

// The last one a form is taken for where the dialog names no other.
const std::array<ExportForm, 3>& exportForms()
{
    // Built once, on the first call. The order of the array is the order of the filters in the
    // dialog.
    static const std::array<ExportForm, 3> forms = {{
        {QStringLiteral("Jedna porada w wierszu, UTF-8 (*.txt)"), TextTips::Form::Lines,
         TextEncoding::Encoding::Utf8},
        {QStringLiteral("Jedna porada w wierszu, Windows-1250 (*.txt)"), TextTips::Form::Lines,
         TextEncoding::Encoding::Windows1250},
        {QStringLiteral("Plik fortune, UTF-8 (*)"), TextTips::Form::Fortune,
         TextEncoding::Encoding::Utf8},
    }};
    return forms;
}

const ExportForm& exportFormOf(const QString& filter)
{
    for (const ExportForm& form : exportForms()) {
        if (form.filter == filter)
            return form;
    }
    // An unknown filter text falls back to the first entry, lines in UTF-8.
    return exportForms().front();
}

// The file name for that form: a fortune file has no ".txt", a file of lines has it
// where the name has no other extension.
QString nameInForm(const QString& name, TextTips::Form form)
{
    // Examples: "" becomes "porady" and, for lines, "porady.txt". "list.TXT" in fortune form
    // becomes "list". "notes.md" keeps its own extension in either form.
    const QString txt = QStringLiteral(".txt");
    QString base = name;
    // The ".txt" is dropped case-insensitively first, so switching forms back and forth never
    // stacks extensions.
    if (base.endsWith(txt, Qt::CaseInsensitive))
        base.chop(txt.size());
    if (base.isEmpty())
        base = QStringLiteral("porady");
    if (form == TextTips::Form::Fortune || !QFileInfo(base).suffix().isEmpty())
        return base;
    return base + txt;
}

// Each choice is built by a lambda so every question gets fresh Choice values, listed in the order
// that decides the default.
const auto replaceChoice = [] {
    return Choice<QuitChoice>{QStringLiteral("&Zastąp plik"), QMessageBox::AcceptRole,
                              QuitChoice::Save};
};
const auto quitChoice = [] {
    return Choice<QuitChoice>{QStringLiteral("Zakończ &bez zapisu"), QMessageBox::DestructiveRole,
                              QuitChoice::QuitWithoutSaving};
};
const auto stayChoice = [] {
    return Choice<QuitChoice>{QStringLiteral("&Wróć do edycji"), QMessageBox::RejectRole,
                              QuitChoice::Stay};
};

} // namespace

std::optional<QString> EditorDialogs::askTip(QWidget* parent, const QString& typed)
{
    return askText(parent, QStringLiteral("Dodaj Tomvir"), typed);
}

// The text is changed into its editing form for the dialog. The conversion back receives the
// original as well as the edited text.
std::optional<QString> EditorDialogs::askEditedTip(QWidget* parent, const QString& current)
{
    TipEditDialog dialog(parent);
    dialog.setText(TipText::forEditing(current));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TipText::fromEditing(dialog.text(), current);
}

bool EditorDialogs::acceptUnstorable(QWidget* parent, const QString& characters)
{
    return ask<bool>(parent,
                     QStringLiteral("Tych znaków nie da się zapisać w pliku porad, zostaną "
                                    "zapisane jako „?”:\n%1")
                         .arg(characters),
                     {{QStringLiteral("&Zapisz ze znakami „?”"), QMessageBox::AcceptRole, true},
                      {QStringLiteral("&Wróć do tekstu"), QMessageBox::RejectRole, false}},
                     false);
}

bool EditorDialogs::acceptUnstorableImport(QWidget* parent, const QString& question)
{
    return ask<bool>(parent, question,
                     {{QStringLiteral("&Importuj ze znakami „?”"), QMessageBox::AcceptRole, true},
                      {QStringLiteral("&Nie importuj"), QMessageBox::RejectRole, false}},
                     false);
}

EditorDialogs::RepeatedChoice EditorDialogs::askAboutRepeated(QWidget* parent,
                                                              const QString& question)
{
    // LeaveOut is listed last, so it is the default button. Closing the box instead gives
    // ImportNothing, the fallback.
    return ask<RepeatedChoice>(
        parent, question,
        {{QStringLiteral("&Nie importuj"), QMessageBox::RejectRole, RepeatedChoice::ImportNothing},
         {QStringLiteral("Importuj &wszystkie"), QMessageBox::ActionRole,
          RepeatedChoice::ImportAll},
         {QStringLiteral("&Pomiń powtórzone"), QMessageBox::AcceptRole, RepeatedChoice::LeaveOut}},
        RepeatedChoice::ImportNothing);
}

QString EditorDialogs::startFolder() const
{
    // The user's own folder at first: the program folder, current while the editor
    // runs, is the programs' place, not the user's files'.
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

void EditorDialogs::rememberFolderOf(const QString& path)
{
    // absolutePath is the folder holding the file; a relative path is resolved against the current
    // folder.
    m_lastFolder = QFileInfo(path).absolutePath();
}

std::optional<QString> EditorDialogs::askImportFile(QWidget* parent)
{
    // Fortune files and many notes have no extension: every file is offered first.
    QFileDialog dialog(parent, QStringLiteral("Importuj porady"), startFolder(),
                       QStringLiteral("Wszystkie pliki (*);;Pliki tekstowe (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // chooseFile also records the chosen file's folder, so the export dialog opens where the
    // import was taken from.
    return chooseFile(dialog);
}

std::optional<EditorDialogs::ExportFile> EditorDialogs::askExportFile(QWidget* parent)
{
    QStringList filters;
    for (const ExportForm& form : exportForms())
        filters << form.filter;
    // The folder and the name apart: a path to a file not there yet is no folder some
    // file dialogs open in.
    QFileDialog dialog(parent, QStringLiteral("Eksportuj porady"), startFolder(),
                       filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The first form is selected when the dialog opens, so the first name offered matches it.
    dialog.selectFile(nameInForm(QString(), exportForms().front().form));
    // Each time the filter changes, the typed name is kept and only its extension is reshaped for
    // the new form. With nothing chosen, or a folder chosen, the default name is offered again.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            RuntimeErrorReport::guard([&] {
                const QStringList chosen = dialog.selectedFiles();
                const QFileInfo file(chosen.value(0));
                const QString name = chosen.isEmpty() || file.isDir() ? QString() : file.fileName();
                dialog.selectFile(nameInForm(name, exportFormOf(filter).form));
            });
        });
    const std::optional<QString> path = chooseFile(dialog);
    if (!path)
        return std::nullopt;
    // The form comes from the filter still selected when the dialog closed, not from the path's
    // extension.
    const ExportForm& chosen = exportFormOf(dialog.selectedNameFilter());
    return ExportFile{*path, chosen.form, chosen.encoding};
}

std::optional<QString> EditorDialogs::chooseFile(QFileDialog& dialog)
{
    // An accepted dialog with no selected file is treated like Cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is stored only after a file has been chosen; a cancelled dialog leaves the
    // previous start folder in place.
    m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

bool EditorDialogs::acceptLineBreaksAsSpaces(QWidget* parent)
{
    return ask<bool>(parent,
                     QStringLiteral("Niektóre porady mają podział wiersza. W pliku z jedną poradą "
                                    "w wierszu zostanie on zapisany jako spacja."),
                     {{QStringLiteral("&Zapisz ze spacjami"), QMessageBox::AcceptRole, true},
                      {QStringLiteral("&Wróć"), QMessageBox::RejectRole, false}},
                     false);
}

void EditorDialogs::showAbout(QWidget* parent, const QString& text)
{
    PlainMessageBox::show(QMessageBox::Information, QStringLiteral("O autorze"), text, parent);
}

void EditorDialogs::showProblem(QWidget* parent, const QString& text)
{
    PlainMessageBox::show(QMessageBox::Warning, windowTitle(), text, parent);
}

bool EditorDialogs::offerKeptList(QWidget* parent, const QString& text)
{
    // Not now is the default: the kept list may be older than the file.
    return ask<bool>(parent, text,
                     {{QStringLiteral("&Zaimportuj"), QMessageBox::AcceptRole, true},
                      {QStringLiteral("&Nie teraz"), QMessageBox::RejectRole, false}},
                     false);
}

void EditorDialogs::showNotice(QWidget* parent, const QString& text)
{
    PlainMessageBox::show(QMessageBox::Information, windowTitle(), text, parent);
}

EditorDialogs::QuitChoice EditorDialogs::askBeforeReplacing(QWidget* parent, const QString& text)
{
    // Stay is listed last, so it is the default button, and it is also what closing the box
    // returns.
    return ask<QuitChoice>(parent, text, {replaceChoice(), quitChoice(), stayChoice()},
                           QuitChoice::Stay);
}

bool EditorDialogs::askBeforeReplacingNow(QWidget* parent, const QString& text)
{
    // Only the two choices are offered, and anything other than Save, a closed box included,
    // counts as false.
    return ask<QuitChoice>(parent, text, {replaceChoice(), stayChoice()}, QuitChoice::Stay) ==
           QuitChoice::Save;
}

EditorDialogs::QuitChoice EditorDialogs::askAfterFailedSave(QWidget* parent, const QString& text)
{
    // Save is not offered after a failed save. Stay is the default button and the result of
    // closing the box.
    return ask<QuitChoice>(parent, text, {quitChoice(), stayChoice()}, QuitChoice::Stay);
}
