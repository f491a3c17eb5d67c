/*
 * Lets a user who passes the designer's login edit the objects of a report and save it.
 * EditaModelo sets the order: lock check, login, loading the file, then the window. The window
 * works on one selected component, m_atual, set from the tree and used by the property table and
 * the image button. Each accepted edit goes straight into the TRelatorio passed in, and the table
 * is then filled again from the component. Only Salva writes the file, so closing the window
 * without it leaves the edits in memory alone.
 */
#include "platform/report/designer.h"

#include "platform/report/erro.h"
#include "platform/report/modelo.h"
#include "platform/report/modeloxml.h"
#include "platform/report/relatorio.h"
#include "platform/mensagens.h"
#include "platform/senhas.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <sodium.h>

namespace {

// sodium_init may be called again at will: it returns 1 when the library is already started, so
// only a negative result is an error.
void IniciaSodium()
{
    if (sodium_init() < 0)
        throw ERelatorio(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia."));
}

// Fixed-size digest, so that names of any length compare in equal time.
QByteArray Resumo(const QString& texto)
{
    const QByteArray t = texto.toUtf8();
    QByteArray r(crypto_generichash_BYTES, '\0');
    // No key is given (nullptr, 0), so equal texts give equal digests, which the comparison in
    // Libera rests on.
    crypto_generichash(reinterpret_cast<unsigned char*>(r.data()), size_t(r.size()),
                       reinterpret_cast<const unsigned char*>(t.constData()), size_t(t.size()), nullptr, 0);
    return r;
}

QString DescricaoTipo(const TComponenteRelatorio& c)
{
    // There is no default case, so a compiler that checks enum switches can point out a new type
    // that lacks its description here.
    switch (c.Tipo()) {
    case TComponenteRelatorio::TTipo::Pagina: return QStringLiteral("página");
    case TComponenteRelatorio::TTipo::Banda: return QStringLiteral("banda");
    case TComponenteRelatorio::TTipo::Memo: return QStringLiteral("texto");
    case TComponenteRelatorio::TTipo::TextoRico: return QStringLiteral("texto rico");
    case TComponenteRelatorio::TTipo::Figura: return QStringLiteral("figura");
    case TComponenteRelatorio::TTipo::Forma: return QStringLiteral("forma");
    case TComponenteRelatorio::TTipo::Linha: return QStringLiteral("linha");
    case TComponenteRelatorio::TTipo::SubRelatorio: return QStringLiteral("sub-relatório");
    }
    return {};
}

} // namespace

// ---- rules

TRegrasDesigner::TRegrasDesigner(IAcessoDesigner& acesso) : m_acesso(acesso)
{
    IniciaSodium();
}

bool TRegrasDesigner::Bloqueado() const
{
    // One missing half is enough to lock the designer. DefineAcesso refuses an empty name or
    // password, so access set through it does not lead here.
    return m_acesso.Usuario().isEmpty() || m_acesso.HashSenha().isEmpty();
}

QString TRegrasDesigner::UsuarioSugerido() const
{
    return m_acesso.Usuario();
}

bool TRegrasDesigner::Libera(const QString& usuario, const QString& senha) const
{
    // Comes first so that an empty stored name can never be matched by an empty typed one.
    if (Bloqueado())
        return false;
    const QByteArray a = Resumo(usuario), b = Resumo(m_acesso.Usuario());
    // sodium_memcmp reads the same number of bytes from both sides, which holds because both
    // digests have the fixed size. The digest is of the exact text, so "Ana" and "ana" are
    // different users.
    const bool usuarioConfere = sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
    // The password is checked even when the name differs, so the time
    // taken tells nothing.
    const bool senhaConfere = senhas::Confere(m_acesso.HashSenha(), senha.toUtf8());
    return usuarioConfere && senhaConfere;
}

void TRegrasDesigner::DefineAcesso(const QString& usuario, const QString& senha)
{
    if (usuario.isEmpty() || senha.isEmpty())
        throw ERelatorio(QStringLiteral("O usuário e a senha do designer de relatórios não podem ficar vazios."));
    QString hash;
    // Only the hashing is inside the try: an error raised by Grava below is not reported as a lack
    // of memory.
    try {
        hash = senhas::Protege(senha.toUtf8());
    } catch (const std::runtime_error&) {
        // Turned into ERelatorio, the type the empty-field check above also raises, so a caller
        // has one type to catch for both.
        throw ERelatorio(QStringLiteral("Não há memória para proteger a senha do designer de relatórios."));
    }
    // Reached only once the hash exists, so a failure above leaves the stored access as it was.
    m_acesso.Grava(usuario, hash);
}

// ---- login dialog

TDialogoAcessoDesigner::TDialogoAcessoDesigner(const QString& usuario, QWidget* pai) : QDialog(pai)
{
    setWindowTitle(usuario);
    m_usuario = new QLineEdit(usuario, this);
    m_senha = new QLineEdit(this);
    m_senha->setEchoMode(QLineEdit::Password);
    auto* botoes = new QDialogButtonBox(this);
    botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    botoes->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    // OK only closes the dialog with Accepted; the name and password are checked afterwards, by
    // EditaModelo through Libera.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User name:"), m_usuario);
    form->addRow(QStringLiteral("Password:"), m_senha);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(botoes);
    // With the name already filled in, the password is the field left to type.
    if (!usuario.isEmpty())
        m_senha->setFocus();
}

QString TDialogoAcessoDesigner::Usuario() const { return m_usuario->text(); }
QString TDialogoAcessoDesigner::Senha() const { return m_senha->text(); }

// ---- editor

TJanelaDesigner::TJanelaDesigner(TRelatorio& relatorio, const QString& caminho, QWidget* pai)
    : QDialog(pai), m_relatorio(relatorio), m_caminho(caminho)
{
    setWindowTitle(QStringLiteral("Designer de Relatórios - %1").arg(QFileInfo(caminho).fileName()));
    m_arvore = new QTreeWidget(this);
    m_arvore->setHeaderLabels({QStringLiteral("Objeto"), QStringLiteral("Tipo")});
    m_tabela = new QTableWidget(0, 2, this);
    m_tabela->setHorizontalHeaderLabels({QStringLiteral("Propriedade"), QStringLiteral("Valor")});
    m_tabela->horizontalHeader()->setStretchLastSection(true);
    m_tabela->verticalHeader()->hide();
    m_imagem = new QPushButton(QStringLiteral("Carregar imagem..."), this);
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), this);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);

    auto* direita = new QWidget(this);
    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(m_tabela);
    ld->addWidget(m_imagem, 0, Qt::AlignLeft);
    auto* divisor = new QSplitter(this);
    divisor->addWidget(m_arvore);
    divisor->addWidget(direita);
    divisor->setStretchFactor(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(salvar);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(divisor, 1);
    layout->addLayout(botoes);

    // Selecting an item is what changes m_atual, whether by the user or by Seleciona. The pointer
    // was stored as void* from a TComponenteRelatorio*, so it must be cast back to exactly that
    // type. With no current item m_atual becomes null and the table is emptied.
    connect(m_arvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_atual = item ? static_cast<TComponenteRelatorio*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
        MostraPropriedades();
    });
    // cellChanged also fires when the program itself fills a cell, which is why MostraPropriedades
    // raises m_preenchendo.
    connect(m_tabela, &QTableWidget::cellChanged, this, &TJanelaDesigner::CelulaAlterada);
    connect(m_imagem, &QPushButton::clicked, this, &TJanelaDesigner::CarregaImagem);
    connect(salvar, &QPushButton::clicked, this, &TJanelaDesigner::Salva);
    // Closes without saving and without asking; unsaved edits stay in the report object.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 650);
    MontaArvore();
}

void TJanelaDesigner::MontaArvore()
{
    m_arvore->clear();
    // A std::function because the lambda calls itself by name. A null 'pai' makes a top-level
    // item, so a page holding a band that holds a text gives three levels.
    std::function<void(QTreeWidgetItem*, TComponenteRelatorio*)> acrescenta = [&](QTreeWidgetItem* pai,
                                                                                    TComponenteRelatorio* c) {
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
        item->setText(0, c->Nome());
        item->setText(1, DescricaoTipo(*c));
        // The tree only borrows these pointers; the objects belong to the report. If objects are
        // removed or the report is loaded again, the tree has to be rebuilt before an item is
        // selected.
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(c));
        for (TComponenteRelatorio* f : c->Filhos())
            acrescenta(item, f);
    };
    for (const auto& p : m_relatorio.Paginas())
        acrescenta(nullptr, p.get());
    m_arvore->expandAll();
    m_arvore->resizeColumnToContents(0);
}

bool TJanelaDesigner::Seleciona(const QString& nome)
{
    // MatchFixedString ignores case, and the recursive flag reaches objects inside pages and
    // bands. Only the first column, the name, is searched.
    const auto itens = m_arvore->findItems(nome, Qt::MatchFixedString | Qt::MatchRecursive);
    if (itens.isEmpty())
        return false;
    // This fires currentItemChanged, which sets m_atual and fills the table, so AjustaPropriedade
    // can be called right after a true result.
    m_arvore->setCurrentItem(itens.first());
    return true;
}

void TJanelaDesigner::MostraPropriedades()
{
    // Raised for the whole refill: without it each setItem below would come back through
    // CelulaAlterada as if the user had typed the value.
    m_preenchendo = true;
    m_tabela->setRowCount(0);
    // CarregaImagem works on figures only, so the button is enabled for them alone.
    m_imagem->setEnabled(m_atual && m_atual->Tipo() == TComponenteRelatorio::TTipo::Figura);
    if (m_atual) {
        const QList<TPropriedade> props = m_atual->Propriedades();
        m_tabela->setRowCount(int(props.size()));
        for (int i = 0; i < props.size(); ++i) {
            auto* nome = new QTableWidgetItem(props[i].nome);
            // Enabled but not editable: CelulaAlterada reads the property's name from this column,
            // so it must stay as written.
            nome->setFlags(Qt::ItemIsEnabled);
            QString valor = props[i].valor;
            auto* celula = new QTableWidgetItem;
            if (props[i].tipo == TTipoPropriedade::Dados) {
                // Binary data is held as Base64 text and shown only by its decoded size: 8
                // characters without padding appear as "(6 bytes)". The cell is read-only, since
                // an edit would otherwise send this label back as the data.
                celula->setText(QStringLiteral("(%1 bytes)").arg(QByteArray::fromBase64(valor.toLatin1()).size()));
                celula->setFlags(Qt::ItemIsEnabled);
            } else {
                celula->setText(valor);
                // The choices are only a hint in the tooltip; the cell still takes free text.
                if (!props[i].escolhas.isEmpty())
                    celula->setToolTip(props[i].escolhas.join(QStringLiteral(", ")));
            }
            m_tabela->setItem(i, 0, nome);
            m_tabela->setItem(i, 1, celula);
        }
        m_tabela->resizeColumnToContents(0);
    }
    m_preenchendo = false;
}

void TJanelaDesigner::CelulaAlterada(int linha, int coluna)
{
    // Passes on only what the user typed in the value column: not the program's own filling, not
    // the name column, and nothing when no object is selected.
    if (m_preenchendo || coluna != 1 || !m_atual)
        return;
    // text() returns copies, and they are needed: the call refills the table, which deletes the
    // very items they were read from.
    AjustaPropriedade(m_tabela->item(linha, 0)->text(), m_tabela->item(linha, 1)->text());
}

bool TJanelaDesigner::AjustaPropriedade(const QString& nome, const QString& valor)
{
    if (!m_atual)
        return false;
    bool ok = false;
    // The object's own name is left out of the duplicate test, ignoring case, so "Memo1" can
    // become "MEMO1". Another object's name is refused, and surrounding spaces do not hide the
    // clash.
    if (nome == QLatin1String("nome") && valor.trimmed().compare(m_atual->Nome(), Qt::CaseInsensitive) != 0 &&
        m_relatorio.ProcuraObjeto(valor.trimmed())) {
        Aviso(QStringLiteral("O nome \"%1\" já está em uso no relatório.").arg(valor.trimmed()));
    } else if (nome == QLatin1String("nome") && valor.trimmed().isEmpty()) {
        Aviso(QStringLiteral("Todo objeto do relatório precisa de um nome."));
    } else {
        try {
            // May refuse in two ways, by returning false or by raising ERelatorio; 'ok' is false
            // after both, but only the exception brings a message.
            ok = m_atual->AjustaPropriedade(nome, valor);
        } catch (const ERelatorio& e) {
            Aviso(e.Mensagem());
        }
    }
    // The name is copied to the tree after any accepted change, not just a rename; for other
    // properties it is the same text again.
    if (ok && m_arvore->currentItem())
        m_arvore->currentItem()->setText(0, m_atual->Nome());
    // Runs after a refusal too, so the rejected text in the cell gives way to the value the
    // component really holds.
    MostraPropriedades();
    return ok;
}

void TJanelaDesigner::CarregaImagem()
{
    // The cast also gives null when m_atual is null, so this one test covers both no selection and
    // an object that is not a figure.
    auto* figura = dynamic_cast<TFigura*>(m_atual);
    if (!figura)
        return;
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Carregar imagem"), QString(),
                                                         QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp)"));
    // An empty name means the file dialog was cancelled, so the figure keeps its image.
    if (arquivo.isEmpty())
        return;
    const QImage img(arquivo);
    // The image is checked before it reaches the figure, so a file that cannot be read leaves the
    // old one in place.
    if (img.isNull()) {
        Aviso(QStringLiteral("Não foi possível ler a imagem \"%1\".").arg(arquivo));
        return;
    }
    figura->AjustaImagem(img);
    // Refills the table so that it reflects the new image.
    MostraPropriedades();
}

bool TJanelaDesigner::Salva()
{
    try {
        // Runs before anything is written: when it raises, the file on disk is untouched. The
        // window stays open either way, so the user can correct the model and save again.
        modeloxml::Valida(m_relatorio);
        m_relatorio.Salva(m_caminho);
        return true;
    } catch (const ERelatorio& e) {
        Aviso(e.Mensagem());
        return false;
    }
}

void TJanelaDesigner::Aviso(const QString& texto)
{
    MostraMensagem(texto, QStringLiteral("Designer de Relatórios"), TIconeMensagem::Exclamacao);
}

// True means that the editing window was opened and closed, not that anything was saved. A locked
// designer, a cancelled login and a refused one all give false, and in those cases the report is
// not loaded.
bool EditaModelo(TRelatorio& relatorio, const QString& caminho, IAcessoDesigner& acesso, QWidget* pai)
{
    TRegrasDesigner regras(acesso);
    if (regras.Bloqueado())
        return false;
    TDialogoAcessoDesigner login(regras.UsuarioSugerido(), pai);
    if (login.exec() != QDialog::Accepted || !regras.Libera(login.Usuario(), login.Senha()))
        return false;
    // Must come before the window, whose tree keeps pointers to the loaded objects. An exception
    // raised while loading is not caught here and goes to the caller.
    relatorio.CarregaArquivo(caminho);
    TJanelaDesigner janela(relatorio, caminho, pai);
    janela.exec();
    return true;
}
