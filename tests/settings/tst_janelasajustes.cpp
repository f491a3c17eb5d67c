#include <QtTest>
class TstJanelasAjustes : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TstJanelasAjustes)
#include "tst_janelasajustes.moc"
