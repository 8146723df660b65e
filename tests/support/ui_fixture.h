#pragma once

// TestFixture for widget tests: also clears the modal answers, and when the test ends
// deletes the widgets it left for deferred deletion while its fakes are still in place.
#include "support/test_fixture.h"
#include "ui/modal.h"

#include <QCoreApplication>
#include <QEvent>

class UiFixture : public TestFixture {
public:
    UiFixture() { Modal::clearAnswers(); }
    ~UiFixture() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Modal::clearAnswers();
    }
};
