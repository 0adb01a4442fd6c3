// SPDX-License-Identifier: MIT
#include "EditorDialogs.h"

#include "PlainMessageBox.h"
#include "TipEditDialog.h"
#include "TipText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <limits>

namespace {

QString windowTitle()
{
    return QStringLiteral("Zavuvar Tomvir");
}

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
    PlainMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, parent);
    QList<QPair<QAbstractButton*, Result>> buttons;
    for (const Choice<Result>& choice : choices)
        buttons.append({box.addButton(choice.caption, choice.role), choice.result});
    box.setDefaultButton(static_cast<QPushButton*>(buttons.last().first));
    box.exec();
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    return fallback;
}

std::optional<QString> askText(QWidget* parent, const QString& title, const QString& current)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(QStringLiteral("Wpisz tutaj text Tomvir"));
    // A line cut at its default length would cut a long tip, opened or pasted.
    if (auto* line = dialog.findChild<QLineEdit*>())
        line->setMaxLength(std::numeric_limits<int>::max());
    dialog.setTextValue(current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

using QuitChoice = EditorDialogs::QuitChoice;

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

QString EditorDialogs::startFolder() const
{
    // The user's own folder at first: the program folder, current while the editor
    // runs, is the programs' place, not the user's files'.
    return m_lastFolder.isEmpty() ? QDir::homePath() : m_lastFolder;
}

std::optional<QString> EditorDialogs::askImportFile(QWidget* parent)
{
    // Fortune files and many notes have no extension: every file is offered first.
    QFileDialog dialog(parent, QStringLiteral("Importuj porady"), startFolder(),
                       QStringLiteral("Wszystkie pliki (*);;Pliki tekstowe (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chooseFile(dialog);
}

std::optional<EditorDialogs::ExportFile> EditorDialogs::askExportFile(QWidget* parent)
{
    const QString lines = QStringLiteral("Jedna porada w wierszu, UTF-8 (*.txt)");
    const QString fortune = QStringLiteral("Plik fortune, UTF-8 (*)");
    QFileDialog dialog(parent, QStringLiteral("Eksportuj porady"),
                       QDir(startFolder()).filePath(QStringLiteral("porady.txt")),
                       lines + QStringLiteral(";;") + fortune);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const std::optional<QString> path = chooseFile(dialog);
    if (!path)
        return std::nullopt;
    return ExportFile{*path, dialog.selectedNameFilter() == fortune ? TextTips::Form::Fortune
                                                                    : TextTips::Form::Lines};
}

std::optional<QString> EditorDialogs::chooseFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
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
    return ask<QuitChoice>(parent, text, {replaceChoice(), quitChoice(), stayChoice()},
                           QuitChoice::Stay);
}

bool EditorDialogs::askBeforeReplacingNow(QWidget* parent, const QString& text)
{
    return ask<QuitChoice>(parent, text, {replaceChoice(), stayChoice()}, QuitChoice::Stay) ==
           QuitChoice::Save;
}

EditorDialogs::QuitChoice EditorDialogs::askAfterFailedSave(QWidget* parent, const QString& text)
{
    return ask<QuitChoice>(parent, text, {quitChoice(), stayChoice()}, QuitChoice::Stay);
}
