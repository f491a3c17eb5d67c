/*
 * Builds the telemedicine settings dialog in code and moves values between its controls and
 * m_config. Each show loads the configuration into the controls; confirming copies the controls
 * back, saves and accepts, while cancelling only rejects. An event filter on the window and its
 * child widgets gives Enter and Esc the same effect as the two buttons. The last function
 * registers a callback that runs the dialog modally.
 */
#include "exchange/ui/frmconfigtelemedicina.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Returns the pointer with its own type, so a control can be created, named and assigned in one
// expression. The name is what findChild looks up.
template <typename W> W* Nomeado(W* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}
} // namespace

TpFrmConfigTelemedicina::TpFrmConfigTelemedicina(TValoresTelemedicina& valores, QWidget* owner)
    : QDialog(owner), m_config(valores)
{
    setObjectName(QStringLiteral("TpFrmConfigTelemedicina"));
    setWindowTitle(QStringLiteral("Configurações da Telemedicina"));

    auto* operacao = Nomeado(new QGroupBox(QStringLiteral("Operação"), this), "RadioGroupOperacao");
    RadioButtonTelemNo = Nomeado(new QRadioButton(QStringLiteral("Normal"), operacao), "RadioButtonTelemNo");
    RadioButtonTelemCentral =
        Nomeado(new QRadioButton(QStringLiteral("Telemedicina - central"), operacao), "RadioButtonTelemCentral");
    RadioButtonTelemRemoto = Nomeado(new QRadioButton(QStringLiteral("Telemedicina - ponto remoto"), operacao),
                                     "RadioButtonTelemRemoto");
    RadioButtonTelemNo->setChecked(true);
    auto* radios = new QVBoxLayout(operacao);
    radios->addWidget(RadioButtonTelemNo);
    radios->addWidget(RadioButtonTelemCentral);
    radios->addWidget(RadioButtonTelemRemoto);

    auto* rotulo = new QLabel(QStringLiteral("Modality"), this);
    pMaskEditModality = Nomeado(new QLineEdit(this), "pMaskEditModality");
    // Set before any text is loaded, so FormShow's value passes through the mask.
    pMaskEditModality->setInputMask(TConfigTelemedicina::MascaraModality());
    rotulo->setBuddy(pMaskEditModality);
    auto* modality = new QHBoxLayout;
    modality->addWidget(rotulo);
    modality->addWidget(pMaskEditModality);
    modality->addStretch();

    auto* worklist = new QGroupBox(QStringLiteral("Configurações de Worklist"), this);
    pCheckBoxAssociarWorklist = Nomeado(new QCheckBox(QStringLiteral("Associar exames sem worklist para envio"), worklist),
                                        "pCheckBoxAssociarWorklist");
    (new QVBoxLayout(worklist))->addWidget(pCheckBoxAssociarWorklist);

    auto* gravador = new QGroupBox(QStringLiteral("Configurações do Gravador ZAVO-5093"), this);
    checkLerOndas = Nomeado(new QCheckBox(QStringLiteral("Ler Ondas Oscilométricas de Pressão"), gravador),
                            "checkLerOndas");
    (new QVBoxLayout(gravador))->addWidget(checkLerOndas);

    pBotaoOk = Nomeado(new QPushButton(QStringLiteral("OK"), this), "pBotaoOk");
    pBotaoCancelar = Nomeado(new QPushButton(QStringLiteral("Cancelar"), this), "pBotaoCancelar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pBotaoOk);
    botoes->addWidget(pBotaoCancelar);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(operacao);
    tudo->addLayout(modality);
    tudo->addWidget(worklist);
    tudo->addWidget(gravador);
    tudo->addLayout(botoes);

    connect(pBotaoOk, &QPushButton::clicked, this, &TpFrmConfigTelemedicina::pBotaoOkClick);
    connect(pBotaoCancelar, &QPushButton::clicked, this, &TpFrmConfigTelemedicina::pBotaoCancelarClick);

    // Key preview: the window sees each key before the focused control.
    installEventFilter(this);
    // Must stay after the last control is created: findChildren searches the whole tree, but only
    // as it is at this moment. A widget added later would get its keys without the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TpFrmConfigTelemedicina::~TpFrmConfigTelemedicina() = default;

// The controls are filled before the base class handles the event. Showing the dialog again
// reloads them, dropping edits that were not confirmed.
void TpFrmConfigTelemedicina::showEvent(QShowEvent* evento)
{
    FormShow();
    QDialog::showEvent(evento);
}

void TpFrmConfigTelemedicina::FormShow()
{
    m_config.CarregaConfiguracao();
    // The radio buttons exclude one another, and Qt ignores unchecking the one that is checked.
    // With mode 1, the first call leaves "Normal" checked until the second checks the central one
    // and so releases it. A mode outside 0 to 2 would leave the earlier choice standing.
    RadioButtonTelemNo->setChecked(m_config.Operacao == 0);
    RadioButtonTelemCentral->setChecked(m_config.Operacao == 1);
    RadioButtonTelemRemoto->setChecked(m_config.Operacao == 2);
    pMaskEditModality->setText(m_config.Modality);
    pCheckBoxAssociarWorklist->setChecked(m_config.AssociarWorklist);
    checkLerOndas->setChecked(m_config.LerOndas);
}

void TpFrmConfigTelemedicina::pBotaoOkClick()
{
    // The reverse of FormShow's mapping: central gives 1, remote gives 2, and anything else gives
    // 0.
    m_config.Operacao = RadioButtonTelemCentral->isChecked() ? 1 : RadioButtonTelemRemoto->isChecked() ? 2 : 0;
    m_config.Modality = pMaskEditModality->text();
    m_config.AssociarWorklist = pCheckBoxAssociarWorklist->isChecked();
    m_config.LerOndas = checkLerOndas->isChecked();
    // Saves what m_config holds, so all four fields must be copied before it; accept comes last
    // and makes exec return Accepted.
    m_config.GravaConfiguracao();
    accept();
}

void TpFrmConfigTelemedicina::pBotaoCancelarClick()
{
    // Nothing is copied from the controls, so m_config keeps the values last loaded.
    reject();
}

// Returning true stops the key before the focused control sees it. Enter therefore saves even with
// the focus on "Cancelar", and QDialog does not handle Esc a second time. Key_Return is the main
// key and Key_Enter the keypad one.
bool TpFrmConfigTelemedicina::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        switch (tecla->key()) {
        case Qt::Key_Escape:
            pBotaoCancelarClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pBotaoOkClick();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void RegistraJanelaConfigTelemedicina()
{
    AjustaAbreConfigTelemedicina([](TValoresTelemedicina& valores, QObject* dono) {
        // The window lives only for this call, and exec blocks until it closes. An owner that is
        // null or not a widget becomes a null parent.
        TpFrmConfigTelemedicina janela(valores, qobject_cast<QWidget*>(dono));
        return janela.exec() == QDialog::Accepted;
    });
}
