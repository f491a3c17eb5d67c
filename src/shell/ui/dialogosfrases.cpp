/*
 * Builds the phrase-file dialog, runs it and returns the chosen path. TTrocaFrases receives
 * EscolheArquivoFrases as a function, so that class can ask for a file without building a dialog
 * itself.
 */
#include "shell/ui/dialogosfrases.h"

#include "platform/ui/donojanela.h"

#include <QFileDialog>
#include <QPointer>

QFileDialog* CriaDialogoFrases(QWidget* pai, TDialogoFrases tipo, const QString& pasta, const QString& nome)
{
    auto* d = new QFileDialog(pai);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which an export needs.
    d->setFileMode(tipo == TDialogoFrases::Exportar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d->setDirectory(pasta);
    d->selectFile(nome);
    return d;
}

QString EscolheArquivoFrases(TDialogoFrases tipo, const QString& pasta, const QString& nome)
{
    // exec() runs an event loop in which the owner window may be destroyed, and its child dialog
    // with it. QPointer is then null, so neither the selection nor the delete touches a dead
    // object.
    QPointer<QFileDialog> d = CriaDialogoFrases(JanelaDona(), tipo, pasta, nome);
    const bool aceito = d->exec() == QDialog::Accepted;
    QString escolhido;
    if (d) {
        if (aceito && !d->selectedFiles().isEmpty())
            escolhido = d->selectedFiles().constFirst();
        delete d;
    }
    return escolhido;
}

void RegistraDialogosFrases() { TTrocaFrases::AjustaEscolhaArquivo(EscolheArquivoFrases); }
