#pragma once
// DICOM network and file work: echo test, modality worklist query, UIDs,
// report PDFs and JPEG pages turned into DICOM objects, and their send to
// a store, all on DCMTK. The calls block; none keeps state between calls
// except the deadlines, so each may run on any thread.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <stdexcept>

namespace dicom {

// A failure of a query, a conversion or a send; the text is the reason in
// Portuguese, fit to follow a caller's own heading.
class EDicom : public std::runtime_error {
public:
    explicit EDicom(const QString& motivo);
    QString Motivo() const { return QString::fromUtf8(what()); }
};

// A peer: host, TCP port, our AE title and the peer's (called) AE title.
struct TServidorDicom {
    QString host;
    int porta = 0;
    QString aeLocal;
    QString aeChamado;
    // Host and both AE titles set and the port within 1-65535 (anything
    // else counts as not configured, never as a port number modulo 65536).
    bool Completo() const;
};

// Deadlines in seconds: TCP connect, association request and release,
// and each message exchanged after that.
struct TPrazosDicom {
    int conexao = 10;
    int associacao = 30;
    int mensagem = 60;
};
TPrazosDicom PegaPrazos();
// For tests; values below 1 become 1.
void AjustaPrazos(const TPrazosDicom& prazos);

// One scheduled procedure of the worklist, its 13 fields as received
// (texts decoded by the answer's Specific Character Set):
// 0 patient name in DICOM form (family^given^middle^prefix^suffix), 1 sex,
// 2 birth date (YYYYMMDD), 3 Study Instance UID, 4 patient id, 5 modality,
// 6 scheduled start date (YYYYMMDD), 7 start time (HHMMSS...), 8 accession
// number, 9 patient size (m), 10 patient weight (kg), 11 requesting
// physician, 12 requested procedure description.
struct TItemWorklist {
    enum TCampo {
        NomePaciente, Sexo, DataNascimento, StudyInstanceUID, IdPaciente, Modality, DataInicio, HoraInicio,
        AccessionNumber, Altura, Peso, MedicoSolicitante, DescricaoProcedimento
    };
    static constexpr int kCampos = 13;
    std::array<QString, kCampos> campos;
    QString& operator[](int i) { return campos.at(size_t(i)); }
    const QString& operator[](int i) const { return campos.at(size_t(i)); }
};

// The texts A1-A15 a report's objects carry. Dates are YYYYMMDD, times
// HHMMSS; size in metres and weight in kg as decimal strings (a comma is
// taken as the decimal mark; a value that is no number is left out).
struct TAtributosDicom {
    QString accessionNumber;   // A1
    QString nomePaciente;      // A2, DICOM form
    QString idPaciente;        // A3
    QString dataNascimento;    // A4
    QString sexo;              // A5
    QString altura;            // A6
    QString peso;              // A7
    QString studyInstanceUID;  // A8
    QString modality;          // A9: "DOC" for a PDF, "OT" for pages when empty
    QString dataEstudo;        // A10
    QString horaEstudo;        // A11
    QString dataConteudo;      // A12
    QString horaConteudo;      // A13
    QString medicoSolicitante; // A14 (Referring Physician's Name)
    QString descricaoEstudo;   // A15
};

// 0 when the peer accepted an association and answered a C-ECHO with
// success; otherwise non-zero, with the reason in 'motivo' when given.
int vltDcmEchoServer(const QString& host, int porta, const QString& aeLocal, const QString& aeChamado,
                     QString* motivo = nullptr);
// The same with the caller's deadlines in place of those in force (the
// settings dialog's "Testar" waits less than a query).
int vltDcmEchoServer(const TServidorDicom& servidor, const TPrazosDicom& prazos, QString* motivo = nullptr);

// C-FIND on the Modality Worklist model with the matching keys given
// (an empty key matches everything; 'data' is YYYYMMDD). Every scheduled
// procedure answered, in the peer's order. A refused association, a
// failure status or a deadline raises EDicom: a failed query is never an
// empty list.
QList<TItemWorklist> vltDcmWorklist(const TServidorDicom& servidor, const QString& modality, const QString& data,
                                    const QString& accessionNumber);

// A new UID on the installation's root (see uid::GeraUID).
QString vltDcmMakeUID(const QString& raiz);

// Encapsulated PDF object written beside the PDF (".dcm" in place of its
// extension); answers that path. Series and SOP Instance UIDs are new on
// 'raizUID'. An unreadable file or an invalid Study Instance UID raises.
QString vltDcmPdf2Dcm(const QString& arquivoPdf, const TAtributosDicom& atributos, const QString& raizUID);

// Secondary Capture object of one JPEG page, the JPEG data kept as it is
// (JPEG Baseline transfer syntax), written beside the page; answers that
// path. 'numeroPagina' (1 first) is the Instance Number. A page after the
// first ('continuacao') joins the series of 'dcmAnterior', the previous
// page's object; the first page starts a new series.
QString vltDcmJpg2Dcm(const QString& arquivoJpg, const TAtributosDicom& atributos, int numeroPagina,
                      bool continuacao, const QString& dcmAnterior, const QString& raizUID);

// Sends the objects in order on one association. Succeeds only when every
// object got a success or warning status; a refused association, an object
// whose SOP class and transfer syntax the peer did not accept, a failure
// status or a deadline raises EDicom.
void vltDcmSendFile(const QStringList& arquivos, const TServidorDicom& servidor);

// The report's files (one PDF, or JPEG pages in page order) turned into
// objects and sent in one association, as the report's DICOM output does.
// Answers the objects written (also when the send fails they exist, unless
// no conversion got that far): 'dcm' is filled as each one is made, so a
// caller deletes what was written on every path.
void EnviaArquivosRelatorio(const QStringList& arquivos, bool pdf, const TAtributosDicom& atributos,
                            const QString& raizUID, const TServidorDicom& servidor, QStringList& dcm);

} // namespace dicom
