#pragma once
// The phrase-library exchange files of the report-text page: every report
// phrase exported into one archive ("Frases.FLP": "header.frase" and the
// numbered ".frase" files), and such an archive imported into the current
// database, adding only the groups and phrases it lacks.
//
// The import runs in one transaction: a damaged or hostile archive changes
// no row. Identifiers come from the 'FRASES' counter, raised first to the
// table's largest one.
#include "store/indicefrases.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class TpDataModule;
class TReservaDeIdentificadores;
namespace db { class TTransacao; }

enum class TDialogoFrases { Exportar, Importar };

class TTrocaFrases {
public:
    // Shows the file dialog of the kind, in 'pasta', with 'nome' chosen;
    // answers the path, or empty when cancelled. The program registers the
    // window; without one every choice is cancelled.
    using TEscolheArquivo = std::function<QString(TDialogoFrases tipo, const QString& pasta, const QString& nome)>;

    explicit TTrocaFrases(TpDataModule& dm);
    ~TTrocaFrases();
    TTrocaFrases(const TTrocaFrases&) = delete;
    TTrocaFrases& operator=(const TTrocaFrases&) = delete;

    // The pop-up's "&Exportar Frases" and "&Importar Frases": dialog,
    // operation and the box with its outcome.
    void ExportarFrases1Click();
    void ImportarFrases1Click();

    // True when the whole operation ran; false on any failure (the archive
    // or the table is then as it was).
    bool ExportaFrases(const QString& arquivo);
    bool ImportaFrases(const QString& arquivo);
    // Reads the index of the archive being imported; answers N.
    int LeCabecalhoFrases();
    // Inserts one FRASES row from record 'indice' of the import being run.
    void InsereFraseImportada(int indice, int id, int idSuperGrupo, int idGrupo);

    // Records of the last export built or index read.
    const QList<TRegistroFrase>& PegaRegistros() const { return m_registros; }
    // What made the last operation fail, empty after a success.
    QString PegaErro() const { return m_erro; }

    // The number the next exported phrase file takes: 1 at start, on from
    // there for the whole run.
    static int PegaNumeroArquivo();

    static void AjustaEscolhaArquivo(TEscolheArquivo escolhe);
    // Run after a successful import: the report-text page rebuilds its
    // phrase tree.
    static void AjustaRecarregaArvore(std::function<void()> recarrega);

private:
    // Dialog, operation, then the success box or the failure box's text.
    void Executa(TDialogoFrases tipo, const QString& sucesso, const std::function<QString()>& falha);
    int ProximoID();
    void Importa();

    TpDataModule& m_dm;
    QList<TRegistroFrase> m_registros;
    // The file of a record in the archive being imported, as rich text.
    QByteArray TextoDoRegistro(const TRegistroFrase& registro) const;

    QList<QByteArray> m_textos;            // rich text of each record being imported
    QHash<QString, QByteArray> m_entradas; // files of the archive being imported
    bool m_importando = false;
    db::TTransacao* m_transacao = nullptr;
    TReservaDeIdentificadores* m_reserva = nullptr;
    QString m_erro;
    bool m_erroDeTitulo = false;
};
