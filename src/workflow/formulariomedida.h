#pragma once
// The manual measurement dialog as rules: its fields as typed, the pulse
// and mean pressures worked out from PAS and PAD, the checks of an accepted
// close; and the measurements page's row commands (new, edit, delete) that
// open it. The dialog (workflow/ui) binds its widgets to TFormularioMedida;
// tests drive both classes without a window.
#include "platform/datahora.h"

#include <QString>
#include <QStringList>
#include <functional>

// Results of the dialog.
enum TResultadoFormulario : int { FormularioOk = 1, FormularioCancelar = 2, FormularioOkEOutra = 4 };

struct TFormularioMedida {
    // Texts as the edits hold them ("  /  /    " and "  :  " are empty masks).
    QString data, hora, pas, pad, map, pp, fc;
    bool mam = false, consultorio = true, arritmia = false, valida = true;
    QString obs;
    QStringList notas; // the stock notes offered
    bool flagsVisiveis = true;   // pEditEdicaoMedida
    bool valoresVisiveis = true; // the five value edits
    bool okEOutraVisivel = true;

    // Clears date, time and values; the flags as a new measurement starts.
    void Limpa();
    // PP := PAS − PAD and PAM := (PAS − PAD) / 3 + PAD when both are numbers.
    void CalculaDerivados();
    // The checks of an accepted close, each failing one showing its message;
    // false keeps the dialog open, with 'foco' the field to go back to.
    // 'dentroDoExame' answers whether a moment lies in the exam's window.
    // A value that is no number raises its message.
    bool Valida(const std::function<bool(TDateTime)>& dentroDoExame, QString* foco = nullptr);
    // The moment typed (valid only after Valida accepted).
    TDateTime DataHora() const;
    int Inteiro(const QString& texto) const;

    // Only digits pass into a numeric edit (the edits take no sign).
    static QString SoDigitos(const QString& texto);
    // A masked date or time started but not finished.
    static bool MascaraIncompleta(const QString& texto);
};

// The exam controller's side the commands use (the exam controller in the
// program; tests may give their own).
class TExameMedidas {
public:
    virtual ~TExameMedidas() = default;
    virtual int TipoExame() const = 0;
    virtual bool TemOnda(int indice) = 0;
    virtual QStringList NotasMedida() = 0;
    virtual bool PreencheFormulario(int indice, TFormularioMedida& formulario) = 0;
    virtual void Adiciona(const TFormularioMedida& formulario) = 0;
    virtual void Altera(const TFormularioMedida& formulario) = 0;
    virtual void ExcluiSelecionadas() = 0;
    virtual bool DentroDoExame(TDateTime dataHora) const = 0;
};

// The open exam's controller as the commands see it.
TExameMedidas& MedidasDoControladorExame();

// What selecting a cell enables.
struct TEstadoLinha {
    bool alterar = false, onda = false, excluir = false;
    bool alterarMuda = true, excluirMuda = true; // false: keeps its state
};

class TComandosMedidas {
public:
    explicit TComandosMedidas(TExameMedidas& exame) : m_exame(exame) {}

    // Shows the dialog modally; answers its result.
    std::function<int(TFormularioMedida&)> ExibeFormulario;
    std::function<void()> Bipa;
    bool TelemedicinaRemota = false;

    // A cell of grid row 'linha' selected with rows 'topo' to 'base'
    // selected; 'terceiraCelula' is the row's text in column 2.
    TEstadoLinha SelecionaCelula(int linha, int topo, int base, const QString& terceiraCelula);
    // Nova Medida: the dialog again while "O&k && Outra" closes it.
    void NovaMedida();
    // Alterar Medida on grid row 'linha'.
    void AlteraMedida(int linha, const QString& terceiraCelula);

private:
    TExameMedidas& m_exame;
};
