/*
 * Runs the measurement dialog around its own copy of the form. Mostra copies the form into the
 * widgets and LeCampos copies them back; the form's rules work on that copy, so LeCampos has to
 * run before CalculaDerivados or Valida. Leaving a field goes through the event filter, which
 * either refuses an unfinished mask or refreshes the derived values. The buttons end in Fecha, and
 * m_fechando silences the field checks once the dialog is closing.
 */
#include "workflow/ui/frmmedida.h"

#include "platform/guarda.h"
#include "platform/mensagens.h"
#include "workflow/controladorexame.h"
#include "workflow/ui/bibliotecafluxo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
// The masks show blanks where nothing was typed ("  /  /    ", "  :  ").
QString TextoMascara(const QLineEdit* e) { return e->displayText(); }
} // namespace

TpFrmMedida::TpFrmMedida(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TpFrmMedida"));
    setWindowTitle(QStringLiteral("Medida de Pressão Arterial"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    l->addLayout(g);
    auto edit = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        // The filter is how the dialog learns that a field lost focus or that ESC was pressed in
        // it.
        e->installEventFilter(this);
        return e;
    };
    pMaskEditData = edit("pMaskEditData");
    // The character after the semicolon makes untyped positions show as spaces, which is the text
    // LeCampos hands to the form.
    pMaskEditData->setInputMask(QStringLiteral("99/99/9999; "));
    pMaskEditHora = edit("pMaskEditHora");
    pMaskEditHora->setInputMask(QStringLiteral("99:99; "));
    g->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    g->addWidget(pMaskEditData, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Hora"), this), 0, 1);
    g->addWidget(pMaskEditHora, 1, 1);
    // Each row points at the member to fill, so one loop both creates the five value fields and
    // stores them.
    const struct {
        QLineEdit** campo;
        const char* nome;
        const char* rotulo;
    } valores[] = {{&pEditPAS, "pEditPAS", "PAS"}, {&pEditPAD, "pEditPAD", "PAD"}, {&pEditMAP, "pEditMAP", "PAM"},
                   {&pEditPP, "pEditPP", "PP"},    {&pEditFC, "pEditFC", "FP"}};
    // Columns 0 and 1 hold date and time, so the values take 2 to 6.
    int coluna = 2;
    for (const auto& v : valores) {
        QLineEdit* e = edit(v.nome);
        // Digits only: a letter or a sign typed or pasted is dropped.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setMaxLength(3);
        e->setMaximumWidth(48);
        *v.campo = e;
        auto* rotulo = new QLabel(QString::fromLatin1(v.rotulo), this);
        g->addWidget(rotulo, 0, coluna);
        g->addWidget(e, 1, coluna++);
        // Kept so that Mostra can enable or disable the labels together with their fields.
        m_valores << rotulo;
    }

    // The three flags share one container so that Mostra can show or hide them in a single call.
    pEditEdicaoMedida = new QWidget(this);
    pEditEdicaoMedida->setObjectName(QStringLiteral("pEditEdicaoMedida"));
    auto* lf = new QHBoxLayout(pEditEdicaoMedida);
    lf->setContentsMargins(0, 0, 0, 0);
    pCheckBoxMAM = new QCheckBox(QStringLiteral("MAM"), pEditEdicaoMedida);
    pCheckBoxConsultorio = new QCheckBox(QStringLiteral("Consultório"), pEditEdicaoMedida);
    pCheckBoxArritmia = new QCheckBox(QStringLiteral("Arritmia"), pEditEdicaoMedida);
    for (QCheckBox* c : {pCheckBoxMAM, pCheckBoxConsultorio, pCheckBoxArritmia})
        lf->addWidget(c);
    pCheckBoxMAM->setObjectName(QStringLiteral("pCheckBoxMAM"));
    pCheckBoxConsultorio->setObjectName(QStringLiteral("pCheckBoxConsultorio"));
    pCheckBoxArritmia->setObjectName(QStringLiteral("pCheckBoxArritmia"));
    l->addWidget(pEditEdicaoMedida);

    auto* ln = new QHBoxLayout;
    ln->addWidget(new QLabel(QStringLiteral("Nota"), this));
    pComboBoxObsMedida = new QComboBox(this);
    pComboBoxObsMedida->setObjectName(QStringLiteral("pComboBoxObsMedida"));
    pComboBoxObsMedida->setEditable(true);
    pComboBoxObsMedida->setToolTip(QStringLiteral("Nota da medida"));
    pComboBoxObsMedida->lineEdit()->setMaxLength(60);
    pComboBoxObsMedida->setMinimumWidth(300);
    ln->addWidget(pComboBoxObsMedida, 1);
    suiButton1 = new QPushButton(QStringLiteral("..."), this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    // Availability is read once, here: an opener installed after the dialog is built does not
    // enable the button.
    suiButton1->setToolTip(QStringLiteral("Insere uma nova nota na biblioteca"));
    // The stock notes: the library, then the list read again keeping the
    // typed text.
    suiButton1->setEnabled(bibliotecafluxo::Disponivel());
    connect(suiButton1, &QPushButton::clicked, this, SobGuarda([this] {
                if (!bibliotecafluxo::Abre(4, this) || !pControladorExame)
                    return;
                // Has to be read before clear(), which also empties the edit line of an editable
                // combo box.
                const QString texto = pComboBoxObsMedida->currentText();
                pComboBoxObsMedida->clear();
                pComboBoxObsMedida->addItems(pControladorExame->CarregaListaObsMedida());
                // Filling an empty combo box selects its first item; this drops that selection
                // before the typed text is put back.
                pComboBoxObsMedida->setCurrentIndex(-1);
                pComboBoxObsMedida->setEditText(texto);
            }));
    ln->addWidget(suiButton1);
    l->addLayout(ln);
    pCheckBoxVaiParaEstatisticas = new QCheckBox(QStringLiteral("Med. Válida"), this);
    pCheckBoxVaiParaEstatisticas->setObjectName(QStringLiteral("pCheckBoxVaiParaEstatisticas"));
    pCheckBoxVaiParaEstatisticas->setChecked(true);
    l->addWidget(pCheckBoxVaiParaEstatisticas);

    auto* lb = new QHBoxLayout;
    lb->addStretch();
    pBotaoOk = new QPushButton(QStringLiteral("&Ok"), this);
    pBotaoOk->setObjectName(QStringLiteral("pBotaoOk"));
    pBotaoOkEOutra = new QPushButton(QStringLiteral("O&k && Outra"), this);
    pBotaoOkEOutra->setObjectName(QStringLiteral("pBotaoOkEOutra"));
    pBotaoCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pBotaoCancelar->setObjectName(QStringLiteral("pBotaoCancelar"));
    for (QPushButton* b : {pBotaoOk, pBotaoOkEOutra, pBotaoCancelar}) {
        // An auto-default button takes over the Enter key when it has the focus; without it, Enter
        // stays with Ok.
        b->setAutoDefault(false);
        lb->addWidget(b);
    }
    pBotaoOk->setDefault(true);
    // Cancelar takes no focus: a half-typed date can still be abandoned.
    pBotaoCancelar->setFocusPolicy(Qt::NoFocus);
    l->addLayout(lb);
    connect(pBotaoOk, &QPushButton::clicked, this, [this] { Fecha(FormularioOk); });
    connect(pBotaoOkEOutra, &QPushButton::clicked, this, [this] { Fecha(FormularioOkEOutra); });
    connect(pBotaoCancelar, &QPushButton::clicked, this, [this] { Fecha(FormularioCancelar); });
}

void TpFrmMedida::Mostra(const TFormularioMedida& f)
{
    // The whole form is kept, so the parts with no widget to read them back from survive until
    // Formulario() returns it.
    m_formulario = f;
    // Turns the field checks back on if the dialog is filled again after a close.
    m_fechando = false;
    pMaskEditData->setText(f.data);
    pMaskEditHora->setText(f.hora);
    pEditPAS->setText(f.pas);
    pEditPAD->setText(f.pad);
    pEditMAP->setText(f.map);
    pEditPP->setText(f.pp);
    pEditFC->setText(f.fc);
    pCheckBoxMAM->setChecked(f.mam);
    pCheckBoxConsultorio->setChecked(f.consultorio);
    pCheckBoxArritmia->setChecked(f.arritmia);
    pCheckBoxVaiParaEstatisticas->setChecked(f.valida);
    pComboBoxObsMedida->clear();
    pComboBoxObsMedida->addItems(f.notas);
    // Comes after addItems, which would otherwise leave the first stock note showing.
    pComboBoxObsMedida->setCurrentText(f.obs);
    pEditEdicaoMedida->setVisible(f.flagsVisiveis);
    pBotaoOkEOutra->setVisible(f.okEOutraVisivel);
    // The labels are only greyed and keep their place, while the fields below them are hidden.
    for (QWidget* w : m_valores)
        w->setEnabled(f.valoresVisiveis);
    for (QLineEdit* e : {pEditPAS, pEditPAD, pEditMAP, pEditPP, pEditFC})
        e->setVisible(f.valoresVisiveis);
    pMaskEditData->setFocus();
}

void TpFrmMedida::LeCampos()
{
    TFormularioMedida& f = m_formulario;
    f.data = TextoMascara(pMaskEditData);
    f.hora = TextoMascara(pMaskEditHora);
    f.pas = pEditPAS->text();
    f.pad = pEditPAD->text();
    f.map = pEditMAP->text();
    f.pp = pEditPP->text();
    f.fc = pEditFC->text();
    f.mam = pCheckBoxMAM->isChecked();
    f.consultorio = pCheckBoxConsultorio->isChecked();
    f.arritmia = pCheckBoxArritmia->isChecked();
    f.valida = pCheckBoxVaiParaEstatisticas->isChecked();
    f.obs = pComboBoxObsMedida->currentText();
}

// Runs on leaving any of the five value fields, not just PAS. The form recalculates from all the
// current texts, and only PP and PAM are written back.
void TpFrmMedida::pEditPASExit()
{
    LeCampos();
    m_formulario.CalculaDerivados();
    pEditPP->setText(m_formulario.pp);
    pEditMAP->setText(m_formulario.map);
}

// Cancelling skips both the reading and the checks. An accepted close reads the fields first, and
// the dialog stays open if the form refuses them or an exception is thrown.
void TpFrmMedida::Fecha(int resultado)
{
    if (resultado == FormularioCancelar) {
        m_fechando = true;
        done(FormularioCancelar);
        return;
    }
    LeCampos();
    try {
        QString foco;
        // The form cannot see the exam, so it is lent a test for whether a time lies within it; in
        // 'foco' it names the widget to correct.
        const bool aceita = m_formulario.Valida(
            [](TDateTime t) { return MedidasDoControladorExame().DentroDoExame(t); }, &foco);
        // Written back even on refusal, since the check may have changed the flag and the box
        // would otherwise show the old value.
        pCheckBoxVaiParaEstatisticas->setChecked(m_formulario.valida);
        if (!aceita) {
            if (auto* w = findChild<QWidget*>(foco))
                w->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Erro"), TIconeMensagem::Erro);
        return;
    }
    // Set before done(): hiding the dialog takes the focus from the current field, and that exit
    // must not raise a message or recalculate.
    m_fechando = true;
    done(resultado);
}

// ESC and the window's close button arrive here, so they get the same flag and result as Cancelar.
void TpFrmMedida::reject()
{
    m_fechando = true;
    done(FormularioCancelar);
}

bool TpFrmMedida::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* e = qobject_cast<QLineEdit*>(objeto);
    const bool mascara = e == pMaskEditData || e == pMaskEditHora;
    // Only an unfinished mask captures ESC; in any other state the key goes on and closes the
    // dialog.
    if (mascara && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape &&
        TFormularioMedida::MascaraIncompleta(TextoMascara(e))) {
        // ESC undoes the unfinished field instead of closing the dialog.
        e->clear();
        // Answering true stops the key here, before the dialog can treat it as a reject.
        return true;
    }
    // Switching to another window is not leaving the field, so a half-typed date can wait while
    // the user looks elsewhere.
    if (evento->type() == QEvent::FocusOut && e && !m_fechando &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::ActiveWindowFocusReason) {
        if (mascara) {
            // A date or time left half typed is refused where it stands.
            if (TFormularioMedida::MascaraIncompleta(TextoMascara(e)) && isVisible()) {
                MostraMensagem(QStringLiteral("Valor inválido.\nPressione ESC para desfazer."), QStringLiteral("Erro"),
                               TIconeMensagem::Erro);
                // The focus is still moving to the next widget at this point; going back has to
                // wait until that change is over.
                QTimer::singleShot(0, e, [e] { e->setFocus(); });
            }
        } else {
            pEditPASExit();
        }
    }
    // A focus loss is passed on even after a refusal, so the field can finish its own handling of
    // it.
    return QDialog::eventFilter(objeto, evento);
}

// The caller's form is overwritten whatever the result, after a cancel with what the dialog last
// read, so callers must go by the answer before using it.
int TpFrmMedida::Executa(TFormularioMedida& formulario, QWidget* owner)
{
    TpFrmMedida d(owner);
    d.Mostra(formulario);
    const int r = d.exec();
    formulario = d.Formulario();
    // Any result other than the two accepting ones counts as a cancel.
    return r == FormularioOk || r == FormularioOkEOutra ? r : int(FormularioCancelar);
}
