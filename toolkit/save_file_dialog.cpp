/*
 * Sets up Qt's own widget save dialog in any-file mode. accept passes the chosen path to the
 * refusal callback; a non-empty answer is shown in a message box and the dialog stays open.
 */
#include "save_file_dialog.h"

#include "string_resources.h"

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter,
                               PathRefusal refuse)
    : QFileDialog(parent, caption, suggested, filter)
    , m_refuse(std::move(refuse))
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontUseNativeDialog);
}

void SaveFileDialog::accept()
{
    // value(0) gives an empty string when nothing is selected, and the check is then skipped.
    const QString chosen = selectedFiles().value(0);
    if (m_refuse && !chosen.isEmpty()) {
        // An empty refusal means the path is accepted.
        if (const QString refusal = m_refuse(chosen); !refusal.isEmpty()) {
            AfxMessageBox(refusal);
            return;
        }
    }
    QFileDialog::accept();
}
