#include "store/solvira.h"

#include "store/arquivoconexao.h"
#include "store/configuracao.h"
#include "store/datamodule.h"
#include "platform/mensagens.h"
#include "store/paciente.h"
#include "platform/pastas.h"
#include "platform/registro.h"
#include "store/usuario.h"

TSolvira* pSolvira = nullptr;

namespace {
// The order the controllers are freed in.
constexpr TPapelControlador kOrdemLiberacao[] = {
    TPapelControlador::Usuarios,        TPapelControlador::Relatorio, TPapelControlador::Exame,
    TPapelControlador::PacientesExames, TPapelControlador::Configuracao, TPapelControlador::Login,
    TPapelControlador::Laudo,
};
static_assert(std::size(kOrdemLiberacao) == QuantidadeControladores);
} // namespace

TSolvira::TSolvira()
{
    // Published first: the controllers reach the settings through it.
    if (!pSolvira)
        pSolvira = this;
    try {
        m_configuracao = std::make_unique<TConfiguracao>();
        for (int i = 0; i < QuantidadeControladores; ++i)
            if (const TFabricaControlador& fabrica = PegaFabricaControlador(TPapelControlador(i)))
                m_controladores[size_t(i)] = fabrica();
    } catch (...) {
        LiberaControladores();
        if (pSolvira == this)
            pSolvira = nullptr;
        throw;
    }
    m_caminhoArquivoConfiguracao = MontaCaminhoArquivoConfiguracao();
}

TSolvira::~TSolvira()
{
    LiberaControladores();
    m_configuracao.reset();
    if (pSolvira == this)
        pSolvira = nullptr;
}

void TSolvira::LiberaControladores()
{
    for (TPapelControlador papel : kOrdemLiberacao)
        m_controladores[size_t(papel)].reset();
}

bool TSolvira::Inicializa()
{
    const std::function<bool()>& inicio = PegaInicioDeSessao();
    const bool logado = inicio && inicio();
    // A login never counts without a user.
    return logado && m_usuarioAtual;
}

TPermissoes TSolvira::PegaPermissoes() const
{
    const auto* fonte = dynamic_cast<const TFontePermissoes*>(PegaControlador(TPapelControlador::Login));
    return fonte ? fonte->PegaPermissoes() : TPermissoes{};
}

QString TSolvira::PegaNomeUsuarioLogado() const { return m_usuarioAtual ? m_usuarioAtual->PegaNome() : QString(); }

bool TSolvira::ValidaLogin(const QString& login, const QString& senha)
{
    TUsuario* usuario = m_configuracao->PegaUsuarioPorIdent(login);
    if (!usuario)
        return false;
    if (usuario->ConfereSenhaDoLogin(senha)) {
        m_usuarioAtual = usuario;
        return true;
    }
    m_usuarioAtual = nullptr;
    return false;
}

void TSolvira::GuardaExameAtual(TExame* exame, int tipo, std::function<TPaciente*()> paciente)
{
    m_exameAtual = exame;
    m_tipoExameAtual = tipo;
    m_pacienteDoExame = std::move(paciente);
}

namespace {
// Replaces the first marker (a word between "<" and the next ">") of a
// template; the word, upper-cased, picks the replacement, and a word
// 'substitui' does not know stands for itself.
QString ResolveModelo(const QString& modelo, const std::function<QString(const QString&, bool&)>& substitui)
{
    const qsizetype abre = modelo.indexOf(u'<');
    if (abre < 0)
        return modelo;
    const qsizetype fecha = modelo.indexOf(u'>', abre + 1);
    if (fecha < 0)
        return modelo;
    const QString palavra = modelo.mid(abre + 1, fecha - abre - 1);
    bool conhecida = false;
    QString troca = substitui(palavra.toUpper(), conhecida);
    if (!conhecida)
        troca = palavra;
    return modelo.left(abre) + troca + modelo.mid(fecha + 1);
}
} // namespace

QString TSolvira::MontaNomeArquivoExportacao() const
{
    // Only an open exam names its patient: an exam the user closed (the kind
    // set to none) or no exam at all leaves the markers as words.
    const bool aberto = m_exameAtual && m_tipoExameAtual != ExameNenhum;
    const TPaciente* paciente = aberto && m_pacienteDoExame ? m_pacienteDoExame() : nullptr;
    return ResolveModelo(m_configuracao->PegaNomeArquivoExportacao(), [aberto, paciente](const QString& p, bool& ok) {
        ok = aberto && (p == QLatin1String("PACIENTE") || p == QLatin1String("PRONTUARIO"));
        if (!ok || !paciente)
            return QString();
        return p == QLatin1String("PACIENTE") ? paciente->PegaNome() : paciente->PegaProntuario();
    });
}

QString TSolvira::MontaCaminhoExportacao() const
{
    return ResolveModelo(m_configuracao->PegaCaminhoExportacao(), [](const QString& p, bool& ok) {
        ok = p == QLatin1String("PADRAO");
        return ok ? pastas::PastaPrograma() : QString();
    });
}

QString TSolvira::LimpaNomeArquivo(const QString& nome)
{
    QString r = nome;
    r.remove(u'/');
    // Control characters (NUL among them) are no part of a name.
    r.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    while (r.startsWith(u'.'))
        r.remove(0, 1);
    return r;
}

QString TSolvira::MontaCaminhoArquivoConfiguracao()
{
    return pastas::DadosCompartilhados() + QStringLiteral("DBC.INI");
}

namespace {
// A value of the installation's settings (never logged nor shown).
QString LeValorInstalacao(const QString& nome, const QString& padrao)
{
    TRegistro r;
    if (r.AbreChave(QStringLiteral("Software\\Velantis\\Pressoria\\Instalacao"), false) && r.ValorExiste(nome))
        return r.LeTexto(nome);
    return padrao;
}
} // namespace

QString TSolvira::SenhaBancoDeDados()
{
    return LeValorInstalacao(QStringLiteral("SenhaBanco"), QStringLiteral("masterkey"));
}

QString TSolvira::SenhaAdministradorInicial()
{
    return LeValorInstalacao(QStringLiteral("SenhaAdministradorInicial"), QStringLiteral("1234"));
}

bool TSolvira::ConectaBaseDeDados()
{
    m_conectado = false;
    const QString caminho = m_caminhoArquivoConfiguracao;
    const TArquivoConexao arquivo = LeArquivoConexao(caminho);
    if (!arquivo.existe) {
        GravaArquivoConexaoPadrao(caminho);
        MostraMensagem(QStringLiteral("O Pressoria não poderá ser executado, pois o arquivo de configuração não foi "
                                      "encontrado.\nO sistema criou um arquivo de configuração padrão.\nReinicie o "
                                      "Pressoria para indicar o local da base de dados."),
                       QStringLiteral("Atenção"), TIconeMensagem::Exclamacao);
        SolicitaTerminoAplicacao();
        return false;
    }
    if (!arquivo.erro.isEmpty()) {
        // Said as it is, not as a database that was not named.
        MostraMensagem(QStringLiteral("Erro ao conectar à base de dados: ") + arquivo.erro, QStringLiteral("Erro"),
                       TIconeMensagem::Erro);
        return false;
    }
    // The client and driver library names are read for compatibility;
    // this build links the Firebird client directly.
    m_conectado = true;
    const QString banco = arquivo.banco;
    m_banco = banco;
    const QString senha = SenhaBancoDeDados();
    m_parametros = QStringList{
        QStringLiteral("DriverName=Interbase"), QStringLiteral("DataBase=") + banco,
        QStringLiteral("BlobSize=80"), QStringLiteral("CommitRetain=False"),
        QStringLiteral("ErrorResourceFile="), QStringLiteral("LocaleCode=0000"),
        QStringLiteral("Password=") + QString(senha.size(), u'*'), // never kept in the clear
        QStringLiteral("User_Name=sysdba"), QStringLiteral("RoleName=RoleName"),
        QStringLiteral("ServerCharSet="), QStringLiteral("SQLDialect=3"),
        QStringLiteral("Interbase TransIsolation=ReadCommited"), QStringLiteral("WaitOnLocks=False")};
    try {
        pDataModule->pSQLConnection.Abre(banco, QStringLiteral("SYSDBA"), senha);
        pDataModule->AbreDataSets();
    } catch (const db::EBancoDeDados& e) {
        // No grid keeps rows of a connection that did not come up.
        pDataModule->FechaDataSets();
        try {
            pDataModule->pSQLConnection.Fecha();
        } catch (...) {
        }
        MostraMensagem(QStringLiteral("Erro ao conectar à base de dados: ") + e.Mensagem(), QStringLiteral("Erro"),
                       TIconeMensagem::Erro);
        m_conectado = false;
    }
    return m_conectado;
}

void TSolvira::DesconectaBaseDeDados()
{
    try {
        pDataModule->FechaDataSets();
        pDataModule->pSQLConnection.Fecha();
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Atenção"), TIconeMensagem::Erro);
    }
    m_conectado = false;
}
