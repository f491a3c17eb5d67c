#pragma once
// The file dialogs of the phrase-library exchange: an open-file dialog in the
// shared-data base folder with "Frases.FLP" chosen and no filter, for the
// export (a new name may be typed) and for the import (an existing file).
#include "shell/trocafrases.h"

class QFileDialog;
class QWidget;

QFileDialog* CriaDialogoFrases(QWidget* pai, TDialogoFrases tipo, const QString& pasta, const QString& nome);
// Modal over the active window; empty when cancelled.
QString EscolheArquivoFrases(TDialogoFrases tipo, const QString& pasta, const QString& nome);
// Hands the dialogs to the exchange class (done once at start).
void RegistraDialogosFrases();
