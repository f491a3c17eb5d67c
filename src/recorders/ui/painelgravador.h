#pragma once
// The body the recorder dialogs share: the header picture, the model's
// name, the three stage marks, the status line, the progress bar, the
// information text and the button, laid out on the dialog. The dialogs
// hold these controls by deriving from TPainelGravador.
#include <QString>

class QDialog;
class QLabel;
class QPixmap;
class QProgressBar;
class QPushButton;
class QRadioButton;

struct TPainelGravador {
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* pRadioButtonConectado = nullptr;
    QRadioButton* pRadioButtonTarefas = nullptr;
    QRadioButton* pRadioButtonConcluido = nullptr;
    QLabel* pLabelStatusComunicacao = nullptr;
    QLabel* pLabelInformacao = nullptr;
    QProgressBar* pProgressBar = nullptr;
    QPushButton* pBotaoCancelar = nullptr;
};

// Creates the controls on 'dialogo' into 'painel' and lays them out; the
// dialog takes the caption ".:: Pressoria MAPA ::..", a fixed size and the
// header's width.
void MontaPainelGravador(QDialog* dialogo, TPainelGravador& painel, const QPixmap& cabecalho, const QString& modelo);
