// Steps that convert stored values to the form the program now keeps: the
// worklist's patient name in UTF-8, the passwords still in clear as their
// hashes.
#include "update_tool/atualizadorbanco.h"

#include "store/db/banco.h"
#include "store/usuario.h"

#include <exception>
#include <vector>

namespace {

// The column the name is copied into before it takes the old one's place;
// a run stopped half-way finds it and goes on from there.
const QString kColunaNova = QStringLiteral("DCM_PATIENTNAME_UTF8");
constexpr int kCharsetOctets = 1;

} // namespace

void TAtualizadorBanco::PassoNomePacienteDicom()
{
    // The worklist's name may hold letters the database's code page lacks
    // ("DVOŘÁK"): the column keeps its UTF-8 bytes, with no code page of its
    // own. Firebird does not change a column's character set in place, so
    // the name goes through a new column that then takes the old name.
    const QString exames = QStringLiteral("EXAMES"), nome = QStringLiteral("DCM_PATIENTNAME");
    const QString falha = QStringLiteral("Erro ao converter o campo DCM_PATIENTNAME da tabela Exames.");
    Escreve(QString());
    Escreve(QStringLiteral("Verificando se o campo DCM_PATIENTNAME da tabela Exames guarda o nome em UTF-8 ..."));
    try {
        const std::optional<TDescricaoCampo> atual = DescreveCampo(exames, nome);
        const bool novaExiste = DescreveCampo(exames, kColunaNova).has_value();
        if (atual && atual->charset == kCharsetOctets && !novaExiste) {
            Escreve(QString::fromUtf16(u"O campo DCM_PATIENTNAME já guarda o nome em UTF-8."));
            return;
        }
        Escreve(QStringLiteral("Convertendo o campo DCM_PATIENTNAME da tabela Exames para UTF-8..."));
        if (!novaExiste)
            Executa(QStringLiteral("ALTER TABLE EXAMES ADD %1 VARCHAR(1024) CHARACTER SET OCTETS").arg(kColunaNova));
        if (atual) {
            // Read through the connection's code page, whatever the old
            // column's own, and written back as UTF-8 bytes; rows copied by
            // a run stopped before are left as they are.
            db::TTransacao t(m_conexao);
            db::TConsulta q(m_conexao,
                            QStringLiteral("SELECT ID, DCM_PATIENTNAME FROM EXAMES "
                                           "WHERE DCM_PATIENTNAME IS NOT NULL AND %1 IS NULL").arg(kColunaNova),
                            &t);
            q.Abre();
            db::TConsulta grava(m_conexao, QStringLiteral("UPDATE EXAMES SET %1 = :NOME WHERE ID = :ID").arg(kColunaNova),
                                &t);
            for (; !q.Eof(); q.Proximo()) {
                grava.Param(QStringLiteral("NOME")).AjustaBytes(q.Campo(nome).ComoTexto().toUtf8());
                grava.Param(QStringLiteral("ID")).AjustaInteiro(q.Campo(QStringLiteral("ID")).ComoInteiro());
                grava.Executa();
            }
            t.Confirma();
            Executa(QStringLiteral("ALTER TABLE EXAMES DROP DCM_PATIENTNAME"));
        }
        Executa(QStringLiteral("ALTER TABLE EXAMES ALTER %1 TO DCM_PATIENTNAME").arg(kColunaNova));
        Escreve(QStringLiteral("Tabela Exames atualizada com sucesso."));
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}

void TAtualizadorBanco::PassoSenhasProtegidas()
{
    // The program replaces a password kept in clear at the user's next
    // login; a user who never logs in again would keep it. Each is stored
    // here in the form the login writes.
    const QString falha = QStringLiteral("Erro ao proteger as senhas da tabela Usuarios.");
    Escreve(QString());
    Escreve(QString::fromUtf16(u"Verificando se há senhas em texto na tabela Usuarios ..."));
    try {
        struct TSenha {
            qint64 id;
            QString armazenada;
        };
        std::vector<TSenha> emTexto;
        {
            db::TConsulta q(m_conexao, QStringLiteral("SELECT ID, SENHA FROM USUARIOS ORDER BY ID"));
            for (q.Abre(); !q.Eof(); q.Proximo()) {
                const QString armazenada = q.Campo(QStringLiteral("SENHA")).ComoTexto();
                if (TUsuario::SenhaArmazenadaEmTexto(armazenada))
                    emTexto.push_back({q.Campo(QStringLiteral("ID")).ComoInteiro(), armazenada});
            }
        }
        if (emTexto.empty()) {
            Escreve(QStringLiteral("Nenhuma senha em texto na tabela Usuarios."));
            return;
        }
        Escreve(QStringLiteral("Protegendo as senhas em texto da tabela Usuarios..."));
        db::TTransacao t(m_conexao);
        db::TConsulta grava(m_conexao, QStringLiteral("UPDATE USUARIOS SET SENHA = :SENHA WHERE ID = :ID"), &t);
        for (const TSenha& s : emTexto) {
            grava.Param(QStringLiteral("SENHA")).AjustaTexto(TUsuario::FormaProtegida(s.armazenada));
            grava.Param(QStringLiteral("ID")).AjustaInteiro(s.id);
            grava.Executa();
        }
        t.Confirma();
        Escreve(QStringLiteral("Tabela Usuarios atualizada com sucesso."));
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}
