// The window's memory over many turns, under the offscreen platform: what it
// holds after ten thousand turns is what it held after the first hundred.
#include "fonts.h"
#include "tform1.h"

#include <QTest>
#include <QTimer>

#include <fstream>
#include <unistd.h>

namespace {

// Resident set size of this process, in KiB.
long residentKiB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void turns(TForm1 &form, int count)
{
    for (int i = 0; i < count; ++i) {
        form.ButtonNXClick();
        form.TimerGameTimer();
        if (i % 50 == 0)
            QCoreApplication::processEvents(); // paint now and then
    }
    QCoreApplication::processEvents();
}

} // namespace

class TestMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fonts::installSubstitutions(); }
    void tenThousandTurns();
};

void TestMemory::tenThousandTurns()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.TimerGame->stop();

    turns(form, 100);
    const long afterHundred = residentKiB();
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back on purpose, so resident memory
    // says nothing here; its leak check at exit looks at a few hundred turns.
    turns(form, 300);
    QSKIP("resident memory is not measured under AddressSanitizer");
#endif
    turns(form, 10000);
    const long afterTenThousand = residentKiB();

    qInfo("resident memory: %ld KiB after 100 turns, %ld KiB after 10100 (%+ld KiB)", afterHundred,
          afterTenThousand, afterTenThousand - afterHundred);
    QVERIFY2(afterTenThousand - afterHundred < 1024,
             qPrintable(QStringLiteral("grew by %1 KiB").arg(afterTenThousand - afterHundred)));
}

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
