/*
 * Builds the patient form in code and carries its contents to and from a TDadosPaciente as plain
 * text. The constructor makes each field, registers it with the frame under its own name, lays out
 * the rows and binds the three bottom buttons to the shared commands. PegaDadosPaciente and
 * MostraDadosPaciente are the two directions of one mapping, so a new field has to be added to
 * both. The widgets' contents are the only copy of the patient that the page keeps.
 */
#include "workflow/ui/paginapaciente.h"

#include "workflow/comandosprincipal.h"
#include "workflow/layoutanalise.h"
#include "workflow/ui/barrabotoes.h"
#include "workflow/ui/moldurafluxo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPaginaPaciente::TPaginaPaciente(TMolduraFluxo& moldura, QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("TPaginaPaciente"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* f = new QFormLayout;
    l->addLayout(f);
    // Makes one line edit and registers it. A limit of 0 sets no maximum length: the two masked
    // fields pass it because their mask already fixes the length.
    auto edita = [&](const char* nome, int limite) {
        auto* e = new QLineEdit(this);
        moldura.RegistraControle(nome, e);
        // The limit also cuts text set from code: a name of 120 characters given to
        // MostraDadosPaciente reads back as its first 100.
        if (limite > 0)
            e->setMaxLength(limite);
        return e;
    };
    pEditNomeDoPaciente = edita("pEditNomeDoPaciente", 100);
    pMaskEditDataNasc = edita("pMaskEditDataNasc", 0);
    pMaskEditDataNasc->setInputMask(QStringLiteral("99/99/9999"));
    pComboBoxSexo = new QComboBox(this);
    moldura.RegistraControle("pComboBoxSexo", pComboBoxSexo);
    pComboBoxSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    // A combo box selects its first item when it is filled. Going back to -1 makes an unanswered
    // sex read as empty text instead of "Masculino".
    pComboBoxSexo->setCurrentIndex(-1);
    pEditNroProntuario = edita("pEditNroProntuario", 20);
    pEditRG = edita("pEditRG", 20);
    pEditCPF = edita("pEditCPF", 20);
    pEditEndereco = edita("pEditEndereco", 100);
    pEditCidade = edita("pEditCidade", 50);
    pComboBoxUF = new QComboBox(this);
    moldura.RegistraControle("pComboBoxUF", pComboBoxUF);
    pComboBoxUF->addItems(Estados());
    pComboBoxUF->setCurrentIndex(-1);
    pMaskEditCep = edita("pMaskEditCep", 0);
    pMaskEditCep->setInputMask(QStringLiteral("99999-999"));
    pEditFoneResi = edita("pEditFoneResi", 20);
    pEditFoneTrab = edita("pEditFoneTrab", 20);
    f->addRow(QStringLiteral("Nome :"), pEditNomeDoPaciente);
    f->addRow(QStringLiteral("Data de Nascimento :"), pMaskEditDataNasc);
    f->addRow(QStringLiteral("Sexo :"), pComboBoxSexo);
    f->addRow(QStringLiteral("Nº do Prontuário :"), pEditNroProntuario);
    f->addRow(QStringLiteral("RG :"), pEditRG);
    f->addRow(QStringLiteral("CPF :"), pEditCPF);
    f->addRow(QStringLiteral("Endereço :"), pEditEndereco);
    f->addRow(QStringLiteral("Cidade :"), pEditCidade);
    f->addRow(QStringLiteral("UF :"), pComboBoxUF);
    f->addRow(QStringLiteral("CEP :"), pMaskEditCep);
    f->addRow(QStringLiteral("Fone Residencial :"), pEditFoneResi);
    f->addRow(QStringLiteral("Fone Trabalho :"), pEditFoneTrab);
    l->addStretch();

    // Ok at 40 from the left, "Ok e Novo Exame" centred, Cancelar 40 from
    // the right, at every width of the bar.
    auto* barra = new TBarraBotoes(QStringLiteral("suiPanelParteBaixoPaciente"), this);
    pBotaoOkPaciente = moldura.CriaBotao(barra, "pBotaoOkPaciente", QStringLiteral("Ok"), true);
    pBotaoOKeNovoExame = moldura.CriaBotao(barra, "pBotaoOKeNovoExame", QStringLiteral("Ok e Novo Exame"), true);
    pBotaoCancelarPaciente = moldura.CriaBotao(barra, "pBotaoCancelarPaciente", QStringLiteral("Cancelar"), true);
    for (QPushButton* b : {pBotaoOkPaciente, pBotaoOKeNovoExame, pBotaoCancelarPaciente})
        barra->Acrescenta(b);
    // Called with the bar's width. The centred and right-hand positions depend on how wide those
    // two buttons are, so their widths are read at each call. Only x is changed.
    barra->AjustaLeiaute([this](int largura) {
        const TBarraPaciente x =
            LeiauteBarraPaciente(largura, pBotaoOKeNovoExame->width(), pBotaoCancelarPaciente->width());
        pBotaoOkPaciente->move(x.ok, pBotaoOkPaciente->y());
        pBotaoOKeNovoExame->move(x.okNovoExame, pBotaoOKeNovoExame->y());
        pBotaoCancelarPaciente->move(x.cancelar, pBotaoCancelarPaciente->y());
    });
    l->addWidget(barra);
    // Actions are bound by name, so these strings must equal the ones given to CriaBotao above.
    moldura.LigaAcao("pBotaoOkPaciente", comandos::OkPaciente);
    moldura.LigaAcao("pBotaoOKeNovoExame", comandos::OkENovoExame);
    moldura.LigaAcao("pBotaoCancelarPaciente", comandos::CancelarPaciente);
}

const QStringList& TPaginaPaciente::Estados()
{
    // The 26 states and the Federal District, made once at the first call. The page reads and
    // looks up the code's text, not its index, so the order may change without altering a
    // patient's data.
    static const QStringList estados = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO")};
    return estados;
}

TDadosPaciente TPaginaPaciente::PegaDadosPaciente() const
{
    // A combo box with nothing selected gives empty text. The date is taken as its mask yields it:
    // with no digits typed that is "//".
    TDadosPaciente d;
    d.nome = pEditNomeDoPaciente->text();
    d.sexo = pComboBoxSexo->currentText();
    d.dataNascimento = pMaskEditDataNasc->text();
    d.prontuario = pEditNroProntuario->text();
    d.rg = pEditRG->text();
    d.cpf = pEditCPF->text();
    d.endereco = pEditEndereco->text();
    d.cidade = pEditCidade->text();
    d.uf = pComboBoxUF->currentText();
    // An empty postcode mask reads as nothing.
    d.cep = pMaskEditCep->text() == QLatin1String("-") ? QString() : pMaskEditCep->text();
    d.foneTrab = pEditFoneTrab->text();
    d.foneResi = pEditFoneResi->text();
    return d;
}

void TPaginaPaciente::MostraDadosPaciente(const TDadosPaciente& d)
{
    pEditNomeDoPaciente->setText(d.nome);
    pEditNroProntuario->setText(d.prontuario);
    pEditRG->setText(d.rg);
    pEditCPF->setText(d.cpf);
    pEditEndereco->setText(d.endereco);
    pEditCidade->setText(d.cidade);
    pEditFoneTrab->setText(d.foneTrab);
    pEditFoneResi->setText(d.foneResi);
    // findText needs an exact match, case included, and gives -1 otherwise, which clears the
    // selection: "Feminino" selects 1, an empty or unlisted text selects nothing. The state below
    // works the same way.
    pComboBoxSexo->setCurrentIndex(pComboBoxSexo->findText(d.sexo));
    pMaskEditDataNasc->setText(d.dataNascimento);
    pComboBoxUF->setCurrentIndex(pComboBoxUF->findText(d.uf));
    pMaskEditCep->setText(d.cep);
}

// Shows an empty record. Both combo boxes end at -1 because neither list has an empty item.
void TPaginaPaciente::LimpaCampos() { MostraDadosPaciente({}); }

void TPaginaPaciente::FocaDataNascimento() { pMaskEditDataNasc->setFocus(); }
