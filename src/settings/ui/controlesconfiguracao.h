#pragma once
// Small helpers the settings windows share: controls made with their
// object names, and state shown in a control without firing its handlers.
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace controles {

QPushButton* Botao(QWidget* pai, const char* nome, const QString& legenda);
QComboBox* Lista(QWidget* pai, const char* nome, const QStringList& itens = {});
// A line edit of at most 'maximo' characters (0: no limit).
QLineEdit* Campo(QWidget* pai, const char* nome, int maximo = 0);
// Only the digits 0 to 9, typed or pasted, at most 'maximo' of them.
QLineEdit* CampoNumerico(QWidget* pai, const char* nome, int maximo);
// "hh:mm" with the hour's first digit optional; blank shows "__:__".
QLineEdit* CampoHorario(QWidget* pai, const char* nome);
QCheckBox* Marca(QWidget* pai, const char* nome, const QString& legenda);
// A memo of at most 'maximo' characters.
QPlainTextEdit* Memo(QWidget* pai, const char* nome, int maximo);
// A read-only grid with the given header, whole rows selected.
QTableWidget* Grade(QWidget* pai, const char* nome, const QStringList& cabecalho);

// Shown without firing the control's change signals.
void MostraLista(QComboBox* lista, const QStringList& itens, int indice);
void MostraIndice(QComboBox* lista, int indice);
void MostraTexto(QLineEdit* campo, const QString& texto);
void MostraTexto(QPlainTextEdit* memo, const QString& texto);
void MostraMarca(QAbstractButton* marca, bool marcado);
void MostraLinhas(QTableWidget* grade, const QList<QStringList>& linhas, int atual = -1);

// Gives the focus to the window's child with that object name.
void Foca(QWidget* janela, const QString& nome);

} // namespace controles
