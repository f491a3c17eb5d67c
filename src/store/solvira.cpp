#include "solvira.h"

#include "arquivoconexao.h"
#include "configuracao.h"
#include "datamodule.h"
#include "mensagens.h"
#include "pastas.h"
#include "registro.h"

#include <QDir>
#include <QFileInfo>

TSolvira* pSolvira = nullptr;

TSolvira::TSolvira()
{
    if (!pSolvira)
        pSolvira = this;
    m_configuracao = new TConfiguracao;
    m_caminhoArquivoConfiguracao = MontaCaminhoArquivoConfiguracao();
}

TSolvira::~TSolvira()
{
    delete m_configuracao;
    m_configuracao = nullptr;
    if (pSolvira == this)
        pSolvira = nullptr;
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
