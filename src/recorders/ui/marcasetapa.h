#pragma once
// The three stage marks every recorder dialog shows ("Conectando",
// "Executando Tarefas", "Concluído"): radio buttons that the dialog's rules
// check, never the user, laid out in one row.
class QHBoxLayout;
class QRadioButton;
class QWidget;

struct TMarcasEtapa {
    QRadioButton* conectado;
    QRadioButton* tarefas;
    QRadioButton* concluido;
    QHBoxLayout* linha;
};
TMarcasEtapa CriaMarcasEtapa(QWidget* pai);
