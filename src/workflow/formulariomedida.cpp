/*
 * Holds the rules of the manual measurement form and the commands that open it. The form keeps its
 * fields as typed text, and its checks and derived values parse that text on each call. The
 * commands get the dialog through a callback and reach the exam through TExameMedidas, so a form
 * is stored by Adiciona or Altera only after the dialog answers with an accepting result. Grid
 * rows count from 1 and exam indices from 0.
 */
#include "workflow/formulariomedida.h"

#include "platform/mensagens.h"
#include "store/tipoexame.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <stdexcept>

namespace {
const QString kPressoria = QStringLiteral("Pressoria");

// An empty mask or an impossible day such as 31/02/2024 gives an invalid QDate, which callers must
// test.
QDate LeData(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

QTime LeHora(const QString& texto)
{
    // The hour may have one digit or a leading blank, but the minutes need two. 25:00 passes the
    // pattern and is then refused by QTime as invalid.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt());
}
} // namespace

// The notes and the visibility switches are left alone, so a form can be cleared and shown again
// with the same layout.
void TFormularioMedida::Limpa()
{
    data.clear();
    hora.clear();
    pas.clear();
    pad.clear();
    map.clear();
    pp.clear();
    fc.clear();
    mam = false;
    consultorio = true;
    arritmia = false;
    valida = true;
    obs.clear();
}

void TFormularioMedida::CalculaDerivados()
{
    // With either pressure blank or not a number, PP and PAM keep their previous texts.
    if (pas.trimmed().isEmpty() || pad.trimmed().isEmpty())
        return;
    bool ok1 = false, ok2 = false;
    const int s = pas.trimmed().toInt(&ok1);
    const int d = pad.trimmed().toInt(&ok2);
    if (!ok1 || !ok2)
        return;
    pp = QString::number(s - d);
    // Integer division drops the fraction: 120 over 80 gives PP 40 and PAM 40 / 3 + 80 = 93.
    map = QString::number((s - d) / 3 + d);
}

int TFormularioMedida::Inteiro(const QString& texto) const
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(("'" + texto + "' não é um valor inteiro válido.").toStdString());
    return v;
}

bool TFormularioMedida::Valida(const std::function<bool(TDateTime)>& dentroDoExame, QString* foco)
{
    // The checks run on after a refusal, so one close may show several messages; the focus goes to
    // the first field refused.
    bool aceita = true;
    QString primeiroFoco;
    auto recusa = [&](const char* campo) {
        aceita = false;
        if (primeiroFoco.isEmpty())
            primeiroFoco = QLatin1String(campo);
    };
    const QDate d = LeData(data);
    const QTime h = LeHora(hora);
    if (!d.isValid()) {
        MostraMensagem(data + QStringLiteral(" não é uma data válida."), QStringLiteral("Erro!"), TIconeMensagem::Erro);
        recusa("pMaskEditData");
    }
    if (!h.isValid()) {
        MostraMensagem(hora + QStringLiteral(" não é uma hora válida"), QStringLiteral("Erro!"), TIconeMensagem::Erro);
        recusa("pMaskEditHora");
    }
    // Blanks are sorted out first because Inteiro throws on them. PAM and PP are tested only for
    // being filled.
    if (pas.trimmed().isEmpty() || pad.trimmed().isEmpty() || map.trimmed().isEmpty() || pp.trimmed().isEmpty() ||
        fc.trimmed().isEmpty()) {
        MostraMensagem(QStringLiteral("Os campos PAS, PAD, PAM, PP e FP não podem ficam vazios"), kPressoria,
                       TIconeMensagem::Exclamacao);
        recusa("pEditPAS");
    } else {
        // Equal pressures pass. A text that is no number throws here, which leaves 'foco'
        // unwritten.
        if (Inteiro(pas) < Inteiro(pad)) {
            MostraMensagem(QStringLiteral("A PAD não pode ser maior que a PAS"), kPressoria, TIconeMensagem::Exclamacao);
            recusa("pEditPAD");
        }
        if (Inteiro(fc) < 20) {
            MostraMensagem(QStringLiteral("A frequência de pulso não pode ser menor que 20"), kPressoria,
                           TIconeMensagem::Exclamacao);
            recusa("pEditFC");
        }
    }
    // Asked only when date and time both parse, since DataHora would otherwise answer 0. Yes
    // refuses the close so the date can be corrected; No lets the measurement stand outside the
    // exam period but marks it as not valid.
    if (d.isValid() && h.isValid() && dentroDoExame && !dentroDoExame(DataHora())) {
        if (MostraMensagem(QStringLiteral("A data da medida ficou fora do período do exame.\n"
                                          "Deseja corrigir a data da medida?"),
                           QStringLiteral("Atenção"), TIconeMensagem::Pergunta, BotaoSim | BotaoNao) == BotaoSim)
            recusa("pMaskEditData");
        else
            valida = false;
    }
    if (foco)
        *foco = primeiroFoco;
    return aceita;
}

TDateTime TFormularioMedida::DataHora() const
{
    const QDate d = LeData(data);
    const QTime h = LeHora(hora);
    // 0 stands for a date or time that could not be read.
    if (!d.isValid() || !h.isValid())
        return 0;
    return datahora::DeQDate(d) + datahora::CodificaHora(h.hour(), h.minute());
}

QString TFormularioMedida::SoDigitos(const QString& texto)
{
    QString r;
    // The range test is narrower than isDigit, which also accepts digits of other scripts; "-12a"
    // becomes "12".
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

bool TFormularioMedida::MascaraIncompleta(const QString& texto)
{
    int digitos = 0, lugares = 0;
    for (const QChar c : texto) {
        if (c.isDigit())
            ++digitos;
        // Blanks and underscores count as unfilled places, separators do not. "12/3 /    " has 3
        // digits in 8 places and is incomplete; an untouched mask has no digits and is not.
        if (c.isDigit() || c == u' ' || c == u'_')
            ++lugares;
    }
    return digitos > 0 && digitos < lugares;
}

// ------------------------------------------------------------------ row commands

TEstadoLinha TComandosMedidas::SelecionaCelula(int linha, int topo, int base, const QString& terceiraCelula)
{
    TEstadoLinha e;
    // Both ends are included, so rows 3 to 4 count as two.
    if (base - topo + 1 > 1) {
        // Several rows: only the deletion keeps its state.
        e.excluirMuda = false;
        return e;
    }
    // Row 0 holds the headings, so grid row 1 is measurement 0.
    e.onda = m_exame.TemOnda(linha - 1);
    e.alterar = terceiraCelula != QLatin1String("0");
    e.excluir = m_exame.TipoExame() != ExameMAPATR;
    return e;
}

void TComandosMedidas::NovaMedida()
{
    if (!ExibeFormulario)
        return;
    TFormularioMedida f;
    const int tipo = m_exame.TipoExame();
    f.flagsVisiveis = tipo != ExameMAPA && tipo != ExameMAPATC;
    int resultado = FormularioCancelar;
    // Each round stores its measurement before a cleared form is offered; any result other than
    // the two Ok values ends the loop without storing.
    do {
        f.Limpa();
        f.notas = m_exame.NotasMedida();
        resultado = ExibeFormulario(f);
        if (resultado == FormularioOk || resultado == FormularioOkEOutra)
            m_exame.Adiciona(f);
    } while (resultado == FormularioOkEOutra);
}

void TComandosMedidas::AlteraMedida(int linha, const QString& terceiraCelula)
{
    if (terceiraCelula == QLatin1String("0")) {
        MostraMensagem(QStringLiteral("Não é possível editar uma medida inválida"), QStringLiteral("Atenção"),
                       TIconeMensagem::Informacao);
        return;
    }
    TFormularioMedida f;
    const int tipo = m_exame.TipoExame();
    f.flagsVisiveis = tipo != ExameMAPA && tipo != ExameMAPATC && !TelemedicinaRemota;
    f.okEOutraVisivel = false;
    f.notas = m_exame.NotasMedida();
    // When the exam cannot fill the form, the dialog is not opened and the beep, if one is set, is
    // the only response.
    if (!m_exame.PreencheFormulario(linha - 1, f)) {
        if (Bipa)
            Bipa();
        return;
    }
    if (ExibeFormulario && ExibeFormulario(f) == FormularioOk)
        m_exame.Altera(f);
}
