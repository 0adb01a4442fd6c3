/*
 * Modal Qt dialogs for the editor: plain-text boxes that show the about text or a load problem, a
 * text input for adding or editing a tip, and warning boxes that ask what to do before quitting.
 * askBeforeReplacing and askAfterFailedSave both go through ask. It builds buttons from a list of
 * captions, roles and results, makes the last one the default, and maps the clicked button back to
 * its QuitChoice.
 */
#include "EditorDialogs.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString windowTitle()
{
    return QStringLiteral("Zavuvar Tomvir");
}

struct Choice {
    QString caption;
    QMessageBox::ButtonRole role;
    EditorDialogs::QuitChoice result;
};

EditorDialogs::QuitChoice ask(QWidget* parent, const QString& text,
                              std::initializer_list<Choice> choices)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, parent);
    // Plain text, so characters in the message are shown as they are and never read as rich-text
    // markup.
    box.setTextFormat(Qt::PlainText);
    QList<QPair<QAbstractButton*, EditorDialogs::QuitChoice>> buttons;
    for (const Choice& choice : choices)
        buttons.append({box.addButton(choice.caption, choice.role), choice.result});
    // The choices must not be empty. addButton with a caption makes a QPushButton, so the cast
    // holds. The default is the last choice, in both callers the one that returns to editing.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.last().first));
    box.exec();
    for (const auto& [button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    // Where no listed button was clicked, the answer is Stay.
    return EditorDialogs::QuitChoice::Stay;
}

std::optional<QString> askText(QWidget* parent, const QString& title, const QString& current)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, QStringLiteral("Wpisz tutaj text Tomvir"),
                              QLineEdit::Normal, current, &accepted);
    // A cancelled dialog gives no value, so it stays distinct from an accepted empty text.
    if (!accepted)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> EditorDialogs::askTip(QWidget* parent)
{
    return askText(parent, QStringLiteral("Dodaj Tomvir"), QString());
}

std::optional<QString> EditorDialogs::askEditedTip(QWidget* parent, const QString& current)
{
    return askText(parent, QStringLiteral("Popraw Tomvir"), current);
}

void EditorDialogs::showAbout(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("O autorze"), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void EditorDialogs::showLoadProblem(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

EditorDialogs::QuitChoice EditorDialogs::askBeforeReplacing(QWidget* parent, const QString& text)
{
    return ask(parent, text,
               {{QStringLiteral("&Zastąp plik"), QMessageBox::AcceptRole, QuitChoice::Save},
                {QStringLiteral("Zakończ &bez zapisu"), QMessageBox::DestructiveRole,
                 QuitChoice::QuitWithoutSaving},
                {QStringLiteral("&Wróć do edycji"), QMessageBox::RejectRole, QuitChoice::Stay}});
}

EditorDialogs::QuitChoice EditorDialogs::askAfterFailedSave(QWidget* parent, const QString& text)
{
    return ask(parent, text,
               {{QStringLiteral("Zakończ &bez zapisu"), QMessageBox::DestructiveRole,
                 QuitChoice::QuitWithoutSaving},
                {QStringLiteral("&Wróć do edycji"), QMessageBox::RejectRole, QuitChoice::Stay}});
}
