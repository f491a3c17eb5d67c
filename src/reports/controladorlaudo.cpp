/*
 * Fills the report-text page from the open exam and stores the edited text back into it.
 * CarregaVariaveis builds the grid of names and values and loads the stored text; the insert
 * methods then write at the caret of a TEditorTexto, and GravaLaudo hands the document to the exam
 * once it was modified. Grid values and marker replacements both come from the exam through
 * PegaValorMarcador. The exam is looked up through pSolvira on each call and not kept, so the
 * methods that need one test for null. FechaLaudo stores first and switches the screen afterwards.
 */
#include "reports/controladorlaudo.h"

#include "exam/examemrpa.h"
#include "exam/variaveis.h"
#include "platform/cp1252.h"
#include "platform/rtf/rtf.h"
#include "store/configuracao.h"
#include "store/perfil.h"
#include "store/solvira.h"
#include "store/usuario.h"

// Null while no controller is alive: the constructor sets it and the destructor clears it.
TControladorLaudo* pControladorLaudo = nullptr;

namespace {

// The ambulatory kinds show only the exam, total-period and MAPA names of
// their list; the awake and sleep names come as the period rows instead.
constexpr int kNomesAmbulatoriais = 57;

// Not listed, but replaced in the ambulatory kinds' texts.
const char* const kMinimosNaoListados[] = {"Valor Mínimo de PAS", "Valor Mínimo de PAD", "Valor Mínimo de PAM",
                                           "Valor Mínimo de FP"};

using TValorLinha = QString (*)(const TMediaMedidas&);

// The period's name is appended straight to 'rotulo', so each label ends with its own blank. The
// lambdas capture nothing, which lets them convert to the plain function pointer TValorLinha.
struct TLinhaPeriodo {
    const char* rotulo;
    TValorLinha valor;
};

// The 36 rows offered for each period of an ambulatory exam (no marker:
// only their values are inserted).
const TLinhaPeriodo kLinhasPeriodo[] = {
    {"Limites SUPERIOR de PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorLimitePAS()); }},
    {"Limites SUPERIOR de PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorLimitePAD()); }},
    {"Limites SUPERIOR de FP: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorLimiteFC()); }},
    {"Limites INFERIOR de PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorLimitePAS()); }},
    {"Limites INFERIOR de PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorLimitePAD()); }},
    {"Limites INFERIOR de FP: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorLimiteFC()); }},
    {"Valor máximo de PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorPAS()); }},
    {"Hora e dia do valor máximo de PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMaiorPAS()); }},
    {"Valor máximo de PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorPAD()); }},
    {"Hora e dia do valor máximo de PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMaiorPAD()); }},
    {"Valor máximo de PAM: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorMAP()); }},
    {"Hora e dia do valor máximo de PAM: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMaiorMAP()); }},
    {"Valor máximo de FP: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMaiorFC()); }},
    {"Hora e dia do valor máximo de FP: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMaiorFC()); }},
    {"Valor Mínimo de PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorPAS()); }},
    {"Hora e dia do valor mínimo de PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMenorPAS()); }},
    {"Valor Mínimo de PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorPAD()); }},
    {"Hora e dia do valor mínimo de PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMenorPAD()); }},
    {"Valor Mínimo de PAM: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorMAP()); }},
    {"Hora e dia do valor mínimo de PAM: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMenorMAP()); }},
    {"Valor Mínimo de FP: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMenorFC()); }},
    {"Hora e dia do valor mínimo de FP: ", [](const TMediaMedidas& m) { return variaveis::FormataMomento(m.PegaHoraMenorFC()); }},
    {"Média PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMediaPAS()); }},
    {"Média PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMediaPAD()); }},
    {"Média PAM: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMediaMAP()); }},
    {"Média PP: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMediaPP()); }},
    {"Média FP: ", [](const TMediaMedidas& m) { return variaveis::FormataInteiro(m.PegaMediaFC()); }},
    {"Distribuição Percentual Acima do Limite PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaPASAlta()); }},
    {"Distribuição Percentual Acima do Limite PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaPADAlta()); }},
    {"Distribuição Percentual Acima do Limite FP: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaFCAlta()); }},
    {"Distribuição Percentual Dentro dos Limites PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaPAS()); }},
    {"Distribuição Percentual Dentro dos Limites PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaPAD()); }},
    {"Distribuição Percentual Dentro dos Limites FP: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaFC()); }},
    {"Distribuição Percentual Abaixo do Limite PAS: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaPASBaixa()); }},
    {"Distribuição Percentual Abaixo do Limite PAD: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaPADBaixa()); }},
    {"Distribuição Percentual Abaixo do Limite FP: ", [](const TMediaMedidas& m) { return variaveis::FormataPercentual(m.PegaCargaFCBaixa()); }},
};

bool TemDireitoMedico()
{
    // Each link of the chain may be null; a missing context, user or profile ends as "no right".
    const TUsuario* usuario = pSolvira ? pSolvira->PegaUsuarioAtual() : nullptr;
    const TPerfilDeUsuario* perfil = usuario ? usuario->PegaPerfil() : nullptr;
    // Only the lowest bit counts: privileges 5 (binary 101) pass, 4 (binary 100) do not.
    return perfil && (perfil->PegaPrivilegios() & 1) != 0;
}

// The exam controller's rule, for when no exam controller answers: a
// central station gives the exam to the logged-in doctor, else (and for
// anyone else) to the settings' default responsible physician.
void AjustaResponsavelNoExame(TExame& exame, bool central)
{
    TConfiguracao* config = pSolvira ? pSolvira->PegaConfiguracao() : nullptr;
    // Cleared first, so an exam without a doctor and without settings ends with no responsible
    // physician instead of keeping the former one.
    exame.AjustaResponsavel(nullptr);
    // ExameMAPATC takes this path even when 'central' is false. TemDireitoMedico is true only with
    // a context and a user, so pSolvira can be used below without another test.
    if ((exame.PegaTipoExame() == ExameMAPATC || central) && TemDireitoMedico())
        exame.AjustaResponsavel(pSolvira->PegaUsuarioAtual());
    else if (config)
        exame.AjustaResponsavel(config->PegaResponsavelPadrao());
}

} // namespace

// m_editor takes its first value from m_editorProprio, which works because the header declares
// m_editorProprio before it. Swapping the two members would read a pointer not yet built.
TControladorLaudo::TControladorLaudo()
    : m_editorProprio(std::make_unique<TEditorDocumento>()), m_editor(m_editorProprio.get())
{
    pControladorLaudo = this;
}

TControladorLaudo::~TControladorLaudo()
{
    // If a second controller was created meanwhile, the pointer is already its own and must
    // survive the end of this one.
    if (pControladorLaudo == this)
        pControladorLaudo = nullptr;
}

TExame* TControladorLaudo::PegaExame() const { return pSolvira ? pSolvira->PegaExameAtual() : nullptr; }

// ExameMAPATR and ExameMAPATC fold into ExameMAPA, so the three share one phrase family. Any other
// value passes through unchanged, -1 for no exam included.
int TControladorLaudo::FamiliaExame(int tipoExame)
{
    if (tipoExame == ExameMAPATR || tipoExame == ExameMAPATC)
        return ExameMAPA;
    return tipoExame;
}

bool TControladorLaudo::LaudoRecusado() const
{
    // A dynamic_cast of null gives null, so no exam and an exam of another class both answer
    // false.
    const auto* mrpa = dynamic_cast<const TExameMRPA*>(PegaExame());
    return mrpa && mrpa->PegaLaudoEnviado();
}

QString TControladorLaudo::MontaMarcador(const QString& nome) { return MontaMarcadorVariavel(nome); }

QString TControladorLaudo::PegaValorMarcador(const QString& marcador) const
{
    TExame* exame = PegaExame();
    return exame ? exame->PegaValorVariavel(marcador) : QString();
}

// Rebuilds the whole page state on every call. The values are read now, so the grid is a snapshot
// that later changes to the exam do not reach until the next call.
void TControladorLaudo::CarregaVariaveis()
{
    CarregaArvoreFrases();

    // Emptied before the exam is looked at: with no exam the grid stays empty and the row -1,
    // which InsereValorVariavel refuses.
    m_variaveis.clear();
    m_linhaVariavel = -1;
    TExame* exame = PegaExame();
    if (exame && exame->PegaListaVariaveis()) {
        const QStringList& nomes = *exame->PegaListaVariaveis();
        const bool ambulatorial = EhTipoAmbulatorial(exame->PegaTipoExame());
        // The minimum keeps a short list within its end: 40 names give 40 rows, 80 names give 57.
        // The casts give std::min two arguments of the same type.
        const int quantidade = ambulatorial ? std::min(kNomesAmbulatoriais, int(nomes.size())) : int(nomes.size());
        for (int i = 0; i < quantidade; ++i)
            m_variaveis.append({nomes[i], PegaValorMarcador(MontaMarcador(nomes[i]))});
        if (const auto* mrpa = dynamic_cast<const TExameMRPA*>(exame); mrpa && ambulatorial) {
            // Counting starts at 1, so period 0 adds no rows. With three periods, periods 1 and 2
            // add 2 x 36 = 72 rows after the listed names.
            for (int p = 1; p < mrpa->PegaPeriodos().PegaQuantidade(); ++p) {
                const TMediaMedidas& periodo = *mrpa->PegaPeriodo(p);
                for (const TLinhaPeriodo& linha : kLinhasPeriodo)
                    m_variaveis.append({QString::fromUtf8(linha.rotulo) + periodo.PegaNome(), linha.valor(periodo)});
            }
        }
    }
    if (!m_variaveis.isEmpty())
        m_linhaVariavel = 0;

    // Without an exam an empty array is loaded. GravaLaudo relies on the document being unmodified
    // after this load; otherwise merely opening the page would count as an edit.
    rtf::CarregaTexto(exame ? exame->PegaLaudo() : QByteArray(), Documento());
    // A new cursor on the document stands at position 0 with nothing selected, which replaces the
    // caret left from the former text.
    m_editor->AjustaCursor(QTextCursor(&Documento()));
}

void TControladorLaudo::InsereValorVariavel()
{
    // AjustaLinhaVariavel accepts any number, so the range is tested here, where the row is used.
    if (LaudoRecusado() || m_linhaVariavel < 0 || m_linhaVariavel >= m_variaveis.size())
        return;
    // Trimmed because InsereEntreBrancos adds its own blanks: a value " 120 " still ends with one
    // blank on each side.
    InsereEntreBrancos(*m_editor, m_variaveis[m_linhaVariavel].valor.trimmed());
}

void TControladorLaudo::InsereEntreBrancos(TEditorTexto& editor, const QString& texto)
{
    // The edit runs on a local cursor, so the caret has to be handed back with AjustaCursor below.
    QTextCursor cursor = editor.Cursor();
    // Replacing the selection leaves the caret after the trailing blank.
    cursor.insertText(u' ' + texto + u' ');
    cursor.clearSelection();
    editor.AjustaCursor(cursor);
    editor.Foca();
}

void TControladorLaudo::SubstituiVariaveis(QTextDocument& documento)
{
    TExame* exame = PegaExame();
    if (!exame)
        return;
    // Walks the full list, not just the first 57 names the grid shows, so a marker that is not
    // offered in the grid is still replaced when it stands in the text.
    if (const QStringList* nomes = exame->PegaListaVariaveis())
        for (const QString& nome : *nomes)
            SubstituiMarcador(documento, MontaMarcador(nome));
    if (EhTipoAmbulatorial(exame->PegaTipoExame()))
        for (const char* nome : kMinimosNaoListados)
            SubstituiMarcador(documento, MontaMarcador(QString::fromUtf8(nome)));
}

void TControladorLaudo::SubstituiMarcador(QTextDocument& documento, const QString& marcador)
{
    // The same lowered marker serves for the search and for asking the exam for its value.
    const QString minusculo = MinusculasAZ(marcador);
    // Searching on after each inserted value: a value that holds its own
    // marker is replaced once, not for ever.
    rtf::SubstituiMarcador(documento, minusculo, PegaValorMarcador(minusculo));
}

int TControladorLaudo::InsereRtf(TEditorTexto& editor, const QByteArray& conteudo)
{
    // Tested before the cursor is touched. The -1 stays distinct from 0, which can be the size of
    // rich text that holds nothing.
    if (!rtf::EhRtf(conteudo))
        return -1;
    QTextCursor cursor = editor.Cursor();
    const int tamanho = rtf::InsereRtf(cursor, conteudo);
    editor.AjustaCursor(cursor);
    editor.MostraCursor();
    return tamanho;
}

void TControladorLaudo::GravaLaudo()
{
    TExame* exame = PegaExame();
    // An unmodified document skips everything below too: the status, the report date and the
    // responsible physician stay as they are.
    if (!exame || !Documento().isModified())
        return;
    exame->AjustaLaudo(rtf::GravaRtf(Documento()));
    auto* mrpa = dynamic_cast<TExameMRPA*>(exame);
    // Status 2, which EnviaExameDicom sets after a successful send, is kept when the text is
    // edited later. Otherwise an empty text gives 0 and anything else 1; a single blank already
    // counts as text here.
    if (mrpa && mrpa->PegaDcmExameDicom() != 0 && mrpa->PegaDcmStatusExame() != 2)
        mrpa->AjustaDcmStatusExame(Documento().toPlainText().isEmpty() ? 0 : 1);
    // Saving by a user without the doctor's right changes the text but leaves the report date
    // alone.
    if (mrpa && TemDireitoMedico())
        mrpa->GravaDataLaudo();
    const bool central = m_janela.TelemedicinaCentral
                             ? m_janela.TelemedicinaCentral()
                             : (pSolvira && pSolvira->PegaConfiguracao()->PegaTelemedicina() == 1);
    if (central) {
        // The window's reset is preferred; the local rule runs only when none was installed.
        if (m_janela.AjustaResponsavelPadrao)
            m_janela.AjustaResponsavelPadrao();
        else
            AjustaResponsavelNoExame(*exame, central);
    }
}

void TControladorLaudo::FechaLaudo(int estado)
{
    // Stored before the exam's state is read below, because the store itself can be what makes it
    // modified. It also comes before the callback test, so the text is kept without a main window.
    GravaLaudo();
    if (!m_janela.AjustaEstadoTela)
        return;
    // FechaLaudo(10) on a modified exam calls the window with 50 and then with 10; on any other
    // exam it calls it with 10 alone.
    if (TExame* exame = PegaExame(); exame && exame->PegaEstado() == TObjetoPersistente::Modificado)
        m_janela.AjustaEstadoTela(50);
    m_janela.AjustaEstadoTela(estado);
}

void RegistraControladorLaudo()
{
    // Only a factory is handed over; pControladorLaudo stays null until the factory is called and
    // the constructor runs.
    RegistraControlador(TPapelControlador::Laudo, [] { return std::make_unique<TControladorLaudo>(); });
}
