#pragma once

// GoogleTest check shared by the solver tests: a final flow is certified optimal
// (feasible, reduced costs, primal = dual), costs `cost`, and equals LEMON's optimum.
// Header-only because the test-support library itself does not link GoogleTest.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "flow/flow_network.h"
#include "testing/flow_certificate.h"

namespace tarvelo::testing {

inline void ExpectCertifiedOptimal(const FlowNetwork& network, std::span<const FlowValue> flows,
                                   std::span<const CostValue> potentials, CostValue cost,
                                   const std::string& label) {
  const FlowCertificate certificate = CertifyOptimalFlow(network, flows, potentials);
  EXPECT_TRUE(certificate.ok()) << label << ": " << (certificate.ok() ? "" : certificate.problems.front());
  EXPECT_EQ(certificate.primalCost, cost) << label;
  if (LemonAvailable()) {
    EXPECT_EQ(LemonOptimalCost(network), cost) << label;
  }
}

}  // namespace tarvelo::testing
