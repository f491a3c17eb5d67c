#pragma once
// The rules of "Selecionar Paciente/Exame", without widgets: the user picks
// the patient and exam that receive a recorder's readings when the ids the
// recorder carries match no exam. The choice is the current rows of the
// data module's patient and exam lists (the main window's own); this class
// refuses what cannot receive a download, sorts the patients, tells the
// exam kinds' colours, and lets the dialog close only by its buttons.
#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class TSelecionaPacienteExame {
public:
    // The patient columns a title click may sort by.
    static const QStringList& CamposOrdenaveis();

    // "&Ok": true (and closable) when the chosen exam may receive the
    // readings; otherwise tells the user why and stays open.
    bool Confirma();
    // "&Cancelar".
    void Cancela();
    // Every close attempt: only after one of the buttons.
    bool PodeFechar() const { return m_podeFechar; }
    bool PegaResultado() const { return m_resultado; }

    // Reopens the patient list sorted by one of its grid's columns; any
    // other name is ignored.
    static void OrdenaPacientes(const QString& campo);
    // Colour of an exam-kind text in the exams grid ('padrao' for kinds
    // without one of their own).
    static QColor CorTipoExame(const QString& tipo, const QColor& padrao);

    // The whole choice for a download: reopens the patient list, refreshes
    // the exam list, runs 'mostra' (the dialog, modally; true on a confirmed
    // choice) and reads the ids of the current rows.
    static bool Escolhe(const std::function<bool()>& mostra, int& idPaciente, int& idExame);

private:
    static int StatusDoExame(int idExame);

    bool m_resultado = false;
    bool m_podeFechar = false;
};
