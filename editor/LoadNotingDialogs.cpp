/*
 * Notes the report first, then hands it to the base dialogs unchanged.
 */
#include "LoadNotingDialogs.h"

void LoadNotingDialogs::showLoadProblem(QWidget* parent, const QString& text)
{
    m_loadProblemReported = true;
    EditorDialogs::showLoadProblem(parent, text);
}
