// Readings, period statistics and hourly means whose exam is gone: the
// program deletes an exam's children with it, through the IDEXAME indexes;
// this step clears whatever an older build or a damaged index left behind.
#include "update_tool/atualizadorbanco.h"

#include "store/db/banco.h"

#include <array>
#include <exception>

void TAtualizadorBanco::PassoFilhosSemExame()
{
    const QString falha = QString::fromUtf16(u"Erro ao remover medidas, estatísticas e médias horárias sem exame.");
    Escreve(QString());
    Escreve(QString::fromUtf16(u"Verificando se há medidas, estatísticas e médias horárias sem exame ..."));
    try {
        // Every table is read whole (no index is trusted here), and the three
        // deletes commit together: a run stopped half-way leaves nothing
        // changed and the next one does it all.
        std::array<int, 3> removidas{};
        const std::array<const char*, 3> tabelas{"MEDIDAS", "ESTATISTICAS", "MEDIAHORARIA"};
        db::TTransacao t(m_conexao);
        for (size_t i = 0; i < tabelas.size(); ++i) {
            db::TConsulta q(m_conexao,
                            QStringLiteral("DELETE FROM %1 F WHERE NOT EXISTS (SELECT 1 FROM EXAMES E WHERE E.ID = "
                                           "F.IDEXAME)")
                                .arg(QLatin1String(tabelas[i])),
                            &t);
            removidas[i] = q.Executa();
        }
        t.Confirma();
        if (removidas == std::array<int, 3>{})
            Escreve(QString::fromUtf16(u"Nenhuma medida, estatística ou média horária sem exame."));
        else
            Escreve(QString::fromUtf16(u"Removidas %1 medidas, %2 estatísticas e %3 médias horárias sem exame.")
                        .arg(removidas[0])
                        .arg(removidas[1])
                        .arg(removidas[2]));
    } catch (const std::exception& e) {
        Falha(falha, QString::fromStdString(e.what()));
    }
}
