#pragma once
// A start with an exam file named on the command line, prepared on the
// fresh database of a TProgramaTeste before its start: what the
// companion's import leaves in the database (patient 16, MAPA exam 17) and
// the window's companion channel pointed at a fake on loopback.
#include "programateste.h"
#include "../shell/companheirofalso.h"

inline void PreparaExameImportado(TProgramaTeste& f, quint16 portaCompanheiro, const QString& arquivo)
{
    f.Banco().Executa(QStringLiteral("INSERT INTO PACIENTES (ID, NOME, DATANASCIMENTO, SEXO) "
                                     "VALUES (16, 'Ana Importada', '1960-05-04', 'F')"));
    f.Banco().Executa(QStringLiteral("INSERT INTO EXAMES (ID, IDPACIENTE, TIPOEXAME, DATAEXAME) "
                                     "VALUES (17, 16, 0, '2024-03-01 09:00:00')"));
    f.janela->CanalAuxiliar() = CanalParaFalso(portaCompanheiro);
    f.janela->ArquivoExameLinhaComando = arquivo;
}
